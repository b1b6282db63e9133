/*
 * Keeps the pools by name and passes requests on to them. A pool enters the registry by calling
 * Add from its own Awake, whether CreatePool or a scene made it. Lookups go through Find, which
 * gives null both for an unknown name and for a pool that has been destroyed, so a stale entry
 * behaves like a free name. Operations on all pools walk a snapshot from LivePools.
 */
#include "core/PoolService.h"

#include "core/Pool.h"
#include "engine/base/Log.h"
#include "engine/meta/TypeBuilder.h"
#include "engine/world/SceneObject.h"

namespace XFramework::Service {
namespace {

using Engine::Log;
using Engine::Ref;
using Pools::Pool;

}  // namespace

void PoolService::Describe(Engine::TypeBuilder<PoolService>& type) {
    type.Static("Init", &Init)
        .StaticProperty("instance", [] { return instance.Get(); })
        .Property("servicename", &PoolService::servicename)
        .Field("Pools", &PoolService::Pools)
        .Method("Add", &PoolService::Add)
        .Method("CreatePool", &PoolService::CreatePool)
        .Method("ContainsPool", &PoolService::ContainsPool)
        .Method("GetPool", &PoolService::GetPool)
        .Method("DeactivateAllInstances", &PoolService::DeactivateAllInstances)
        .Method("DestroyPool", &PoolService::DestroyPool)
        .Method("DestroyAllPools", &PoolService::DestroyAllPools)
        .Method("DestroyAllInactive", &PoolService::DestroyAllInactive)
        .Method("ClearAllInstance", &PoolService::ClearAllInstance);
}

void PoolService::Init() {
    Engine::SceneObject& object = Engine::SceneObject::Create("PoolService");
    object.KeepAcrossScenes();
    instance = object.AddComponent<PoolService>();
}

// Set here as well as in Init, so a service that did not come from Init also becomes the current
// one.
void PoolService::Awake() { instance = this; }

void PoolService::OnDestroy() { Pools.clear(); }

void PoolService::Add(Pool& pool) {
    if (Find(pool.name())) return Log::Error("Pool Manager already contains Pool: " + pool.name());
    // Find also gives null for the stale entry of a destroyed pool. A plain insert would keep that
    // entry; this replaces it.
    Pools.insert_or_assign(pool.name(), pool);
}

void PoolService::CreatePool(const std::string& poolName) {
    if (Find(poolName)) return Log::Error("Pool Manager already contains Pool: " + poolName);
    // The object has to bear poolName, because Add files the pool under the pool's own name.
    Engine::SceneObject::Create(poolName, &transform()).AddComponent<Pool>();
}

bool PoolService::ContainsPool(const std::string& poolName) const { return Find(poolName) != nullptr; }

Pool* PoolService::GetPool(const std::string& poolName) const {
    Pool* pool = Find(poolName);
    if (!pool) Log::Error("Pool Manager couldn't find Pool to return: " + poolName);
    return pool;
}

void PoolService::DeactivateAllInstances(const std::string& poolName) {
    if (Pool* pool = Find(poolName))
        pool->DespawnAll();
    else
        Log::Error("Pool Manager couldn't find Pool to deactive instances: " + poolName);
}

void PoolService::DestroyPool(const std::string& poolName) {
    Pool* pool = Find(poolName);
    if (!pool) return Log::Error("Pool Manager couldn't find Pool to destroy: " + poolName);
    Engine::Destroy(pool->sceneObject());
    // A pool does not remove itself from the registry in its OnDestroy, so the entry is erased
    // here.
    Pools.erase(poolName);
}

void PoolService::DestroyAllPools() {
    for (const Ref<Pool>& pool : LivePools()) Engine::Destroy(pool->sceneObject());
    // Also drops the stale entries that LivePools leaves out.
    Pools.clear();
}

void PoolService::DestroyAllInactive(bool limitToPreLoad) {
    for (const Ref<Pool>& pool : LivePools()) {
        // Tested again because work on an earlier pool may have destroyed this one since the
        // snapshot.
        if (pool) pool->DestroyUnused(limitToPreLoad);
    }
}

void PoolService::ClearAllInstance(bool limitTopPreLoad) {
    for (const Ref<Pool>& pool : LivePools()) {
        if (!pool) continue;
        // Despawning comes first because DestroyUnused touches idle copies only. An entry with
        // preLoad 3 and five copies out ends with three idle ones under the limit, and with none
        // without it.
        pool->DespawnAll();
        pool->DestroyUnused(limitTopPreLoad);
    }
}

Pool* PoolService::Find(const std::string& poolName) const {
    const auto found = Pools.find(poolName);
    return found != Pools.end() ? found->second.Get() : nullptr;
}

/// The pools as they are now, since what a copy hears may change the registry.
std::vector<Ref<Pool>> PoolService::LivePools() const {
    std::vector<Ref<Pool>> pools;
    for (const auto& [name, pool] : Pools) {
        if (pool) pools.push_back(pool);
    }
    return pools;
}

}  // namespace XFramework::Service
