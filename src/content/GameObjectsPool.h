#pragma once

#include <string>
#include <unordered_map>

#include "engine/world/Component.h"

namespace XFramework::Service {

/// The loaded-asset cache: what the asset service has loaded, by bundle name and asset name, both in lower case.
/// It holds the objects, not their bundles, and keeps each until it is cleared.
class GameObjectsPool : public Engine::Component {
public:
    using Assets = std::unordered_map<std::string, Engine::Ref<Engine::NamedObject>>;

    /// A second object under the same names replaces the first, with a warning.
    void AddToPool(const std::string& assetBundleName, const std::string& assetName, Engine::NamedObject& obj);
    /// Null when nothing is cached under the names, and when what is cached has been destroyed.
    Engine::NamedObject* GetObjFromPool(const std::string& assetBundleName, const std::string& assetName) const;
    /// Whether there is an entry, alive or not.
    bool IsContainsKey(const std::string& assetBundleName, const std::string& assetName) const;
    void ClearObjectsPool();
    /// Empties that bundle's entries.
    void ClearObjectsPool(const std::string& assetBundleName);
    /// False when there was no such entry.
    bool ClearSigleDicObjectPool(const std::string& assetBundleName, const std::string& assetName);

    static inline Engine::Ref<GameObjectsPool> Instance;
    std::unordered_map<std::string, Assets> dicObjectPool;

protected:
    void Awake() override { Instance = this; }
};

}  // namespace XFramework::Service
