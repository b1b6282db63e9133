#pragma once

#include <vector>

#include "engine/base/Delegate.h"
#include "engine/ui/ScrollRect.h"

namespace XFramework::UI {

/// A vertical list of groups of different heights, drawn by a fixed pool of copies of a group template that Lua
/// binds through three callbacks. Each copy is named after the group that it shows, or "released" when free.
class ScrollGroup : public Engine::ScrollRect {
public:
    static void Describe(Engine::TypeBuilder<ScrollGroup>& type);

    /// Makes the pool: enough copies for a view filled with groups of `minHeight`, and two more.
    void CacheGroups(float minHeight);
    /// Takes a new list of groups, goes back to the top and binds from the first group.
    void SetGroupHeights(std::vector<float> heights);

    std::vector<float> groupHeights;
    Engine::Ref<Engine::SceneObject> groupPrefab;
    Engine::Delegate<void(int, Engine::SceneObject*)> onSpawnGroup;
    Engine::Delegate<void(int, int)> onUpdateGroup;
    Engine::Delegate<void(int)> onReleaseGroup;

protected:
    void Awake() override;
    void LateUpdate() override;

    std::vector<Engine::Ref<Engine::SceneObject>> groupItems;
    int curgindex = 0;
    int pregindex = 0;
    float edgeOffset = 0;

private:
    static constexpr std::string_view Released = "released";

    float viewHeight() const { return rectTransform().sizeDelta().y; }
    void FindTopGroup(float scrolled);
    void ReleaseBefore();
    void ReleaseBelow();
    void PlaceFrom(int group, int last);
    void Release(int group);
    void Place(int group, float y);
    void Show(int slot, int group, float y);
    void Free(int slot);
    bool m_warned = false;
};

}  // namespace XFramework::UI
