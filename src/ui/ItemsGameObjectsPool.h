#pragma once

#include <map>
#include <vector>

#include "engine/world/SceneObject.h"

namespace XFramework::UI {

/// Copies of item templates, parked per template between uses, for every list that builds its items from one. The
/// parked copies wait, hidden, under one node that lives across scene loads.
class ItemsGameObjectsPool {
public:
    using SceneObject = Engine::SceneObject;

    /// A hidden copy of the template under `parent`, or under the pool node without one; parked copies come first.
    static SceneObject& AllocItem(const SceneObject& original, Engine::Transform* parent);
    /// Parks the copy, hidden under the pool node, for the template's next use.
    static void ReleaseItem(const SceneObject& original, SceneObject& copy);
    /// Destroys every parked copy and forgets every template.
    static void ClearAllPoolsFreeItems();

    /// The parked copies of one template, the last parked on top.
    struct ItemPool {
        std::vector<Engine::Ref<SceneObject>> freeItemsStack;
    };

    /// By reference, which tells templates apart also after one has died.
    static inline std::map<Engine::Ref<SceneObject>, ItemPool> msItemsPoolTable;
    static inline Engine::Ref<Engine::Transform> msItemPoolsAttachNodeTransform;

private:
    static ItemPool& PoolOf(const SceneObject& original);
    static Engine::Transform& AttachNode();
};

}  // namespace XFramework::UI
