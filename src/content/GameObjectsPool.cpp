/*
 * Caches loaded objects in a table of tables, keyed by bundle name and then by asset name, and
 * gives them back as raw pointers. Names are compared exactly as passed, so adding, reading and
 * clearing must use the same spelling.
 */
#include "content/GameObjectsPool.h"

#include "engine/base/Log.h"

namespace XFramework::Service {

void GameObjectsPool::AddToPool(const std::string& assetBundleName, const std::string& assetName,
                                Engine::NamedObject& obj) {
    // Creates the bundle's inner table on first use; the other methods go through find, so asking
    // for an unknown bundle adds nothing.
    Assets& assets = dicObjectPool[assetBundleName];
    const auto found = assets.find(assetName);
    if (found != assets.end()) {
        if (found->second == &obj) return;
        Engine::Log::Warning("!!!!!! {}_{} is existed, please check!!", assetBundleName, assetName);
        // emplace leaves an existing key as it is, so the old entry has to go first or the new
        // object would be dropped.
        assets.erase(found);
    }
    assets.emplace(assetName, &obj);
}

Engine::NamedObject* GameObjectsPool::GetObjFromPool(const std::string& assetBundleName,
                                                     const std::string& assetName) const {
    const auto bundle = dicObjectPool.find(assetBundleName);
    if (bundle == dicObjectPool.end()) return nullptr;
    const auto asset = bundle->second.find(assetName);
    return asset == bundle->second.end() ? nullptr : asset->second.Get();
}

bool GameObjectsPool::IsContainsKey(const std::string& assetBundleName, const std::string& assetName) const {
    const auto bundle = dicObjectPool.find(assetBundleName);
    return bundle != dicObjectPool.end() && bundle->second.contains(assetName);
}

void GameObjectsPool::ClearObjectsPool() { dicObjectPool.clear(); }

void GameObjectsPool::ClearObjectsPool(const std::string& assetBundleName) {
    // The bundle's key stays, with an empty table under it.
    if (const auto bundle = dicObjectPool.find(assetBundleName); bundle != dicObjectPool.end()) bundle->second.clear();
}

bool GameObjectsPool::ClearSigleDicObjectPool(const std::string& assetBundleName, const std::string& assetName) {
    const auto bundle = dicObjectPool.find(assetBundleName);
    return bundle != dicObjectPool.end() && bundle->second.erase(assetName) > 0;
}

}  // namespace XFramework::Service
