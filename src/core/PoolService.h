#pragma once

#include <map>
#include <string>

#include "core/IService.h"
#include "engine/world/Component.h"

namespace XFramework::Service {

namespace Pools {
class Pool;
}

/// The registry of the pools of scene objects, by name. A pool whose object was destroyed some other way counts as
/// gone, and its name can be taken again.
class PoolService : public Engine::Component, public IService {
public:
    static void Describe(Engine::TypeBuilder<PoolService>& type);

    /// Makes the service object "PoolService".
    static void Init();
    std::string_view servicename() const override { return "PoolService"; }

    void Add(Pools::Pool& pool);
    /// A new pool under the service object; it registers itself.
    void CreatePool(const std::string& poolName);
    bool ContainsPool(const std::string& poolName) const;
    Pools::Pool* GetPool(const std::string& poolName) const;
    /// Makes every copy that the pool has handed out idle again.
    void DeactivateAllInstances(const std::string& poolName);
    void DestroyPool(const std::string& poolName);
    void DestroyAllPools();
    void DestroyAllInactive(bool limitToPreLoad);
    void ClearAllInstance(bool limitTopPreLoad);

    /// The service; each new one takes over.
    static inline Engine::Ref<PoolService> instance;
    std::map<std::string, Engine::Ref<Pools::Pool>> Pools;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    /// Null when the name is free.
    Pools::Pool* Find(const std::string& poolName) const;
    std::vector<Engine::Ref<Pools::Pool>> LivePools() const;
};

}  // namespace XFramework::Service
