#pragma once

#include <cstdint>
#include <vector>

#include "engine/base/Math.h"
#include "engine/base/Object.h"

namespace Engine {
class SceneObject;
}

namespace XFramework::Service::Pools {

/// The copies that a pool has made of one template: those handed out, and the idle ones, oldest first.
/// A copy that something else destroyed is dropped from both lists.
class PoolOptions final : public Engine::Object {
public:
    static void Describe(Engine::TypeBuilder<PoolOptions>& type);

    /// An idle copy of `prefab`; nothing, with a warning, when there is no template.
    Engine::SceneObject* PreLoad(Engine::SceneObject* prefab, Engine::Vector3 position, Engine::Quaternion rotation);
    /// The oldest idle copy, else a new one while the limit allows, placed there and active.
    Engine::SceneObject* Activate(Engine::Vector3 position, Engine::Quaternion rotation);
    void Deactivate(Engine::SceneObject& obj);
    /// Destroys the idle copies, or those beyond the first `preLoad`.
    void ClearUpUnused(bool limitToPreLoad);
    /// Destroys the newest `count` idle copies.
    void DestroyCount(int count);
    /// Forgets the copies and the template, and destroys nothing.
    void ClearUp();

    int totalCount() const;

    Engine::Ref<Engine::SceneObject> prefab;
    /// How many copies the pool makes at its creation, and how many a limited clean-up keeps.
    int32_t preLoad = 0;
    bool limit = false;
    /// With `limit`, no new copy is made while this many are handed out.
    int32_t maxCount = 0;

private:
    // The pool walks and edits the two lists of copies; nothing else should.
    friend class Pool;

    void DropDead();
    Engine::SceneObject& MakeCopy(const Engine::SceneObject& original, Engine::Vector3 position,
                                  Engine::Quaternion rotation);
    void DestroyIdleFrom(size_t first);

    std::vector<Engine::Ref<Engine::SceneObject>> active;
    std::vector<Engine::Ref<Engine::SceneObject>> inactive;
    /// Copies made so far; it names them and never goes back.
    int32_t index = 0;
};

/// A despawn that waits.
struct PoolTimeObject {
    static void Describe(Engine::TypeBuilder<PoolTimeObject>& type);

    Engine::Ref<Engine::SceneObject> instance;
    float time = 0;
};

}  // namespace XFramework::Service::Pools
