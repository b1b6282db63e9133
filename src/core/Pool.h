#pragma once

#include <string>
#include <vector>

#include "core/PoolOptions.h"
#include "engine/world/Component.h"

namespace XFramework::Service {
class PoolService;
}

namespace XFramework::Service::Pools {

/// A named pool of copies of template objects, one entry per template. It registers itself with the pool service
/// under its object's name, and keeps its copies under `container`.
class Pool : public Engine::Component {
public:
    static void Describe(Engine::TypeBuilder<Pool>& type);

    /// Makes the idle copies that each entry asks for.
    void PreLoad();

    /// A copy of `prefab`, from a new entry when the pool has none for it yet; nothing at the limit.
    Engine::SceneObject* Spawn(Engine::SceneObject& prefab, Engine::Vector3 position, Engine::Quaternion rotation);
    Engine::SceneObject* Spawn(Engine::SceneObject& prefab);
    /// Only from an entry whose template has that name.
    Engine::SceneObject* Spawn(const std::string& prefabName, Engine::Vector3 position, Engine::Quaternion rotation);
    Engine::SceneObject* Spawn(const std::string& prefabName);

    /// Makes a copy that this pool handed out idle again.
    void Despawn(Engine::SceneObject* instance);
    /// The same after `time` seconds of scaled time, quietly, unless the copy has gone by then.
    void Despawn(Engine::SceneObject* instance, float time);

    void DestroyUnused(bool limitToPreLoad);
    void DestroyPrefabCount(Engine::SceneObject& prefab, int count);

    /// The copies that are handed out, in the order of their spawns.
    Engine::SceneObject* At(int index);
    int Count();

    Engine::Ref<Engine::Transform> container;
    // Scenes and scripts know the entries by this name, underscore and all.
    std::vector<Engine::Ref<PoolOptions>> _PoolOptions;  // NOLINT(bugprone-reserved-identifier)

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    friend class XFramework::Service::PoolService;

    /// What the pool service's `DeactivateAllInstances` does to this pool.
    void DespawnAll();
    Engine::SceneObject* HandOut(Engine::Ref<PoolOptions> options, Engine::Vector3 position,
                                 Engine::Quaternion rotation);
    bool TakeBack(Engine::SceneObject& instance);
    Engine::Routine YieldDespawn(PoolTimeObject delayed);

    // Named in the same way as the entries.
    std::vector<Engine::Ref<Engine::SceneObject>> _AllActive;  // NOLINT(bugprone-reserved-identifier)
};

}  // namespace XFramework::Service::Pools
