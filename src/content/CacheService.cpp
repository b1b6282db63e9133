/*
 * Runs preloads and chains of preparation steps as routines on the routine host, calling back at
 * the end. The public calls only start a routine: asset lists go through YieldPreload, which
 * borrows the asset service's own load routine, while step chains go through CacheOperate. Work
 * inside one call is strictly sequential, but separate calls do not wait for each other. A failed
 * asset is logged and does not keep the rest from loading.
 */
#include "content/CacheService.h"

#include <memory>

#include "content/AssetService.h"
#include "content/GameObjectsPool.h"
#include "core/CoroutineService.h"
#include "engine/base/Log.h"
#include "engine/meta/TypeBuilder.h"

namespace XFramework::Service {
namespace {

using Engine::Routine;

// `operate` is taken by value so that this routine holds a reference while the chain runs; the
// member routine itself reaches the object only through `this`.
Routine YieldCache(Engine::Ref<Cache::CacheOperate> operate, Engine::Action callback) {
    const Engine::Ref<Engine::Waitable> chain = CoroutineService::Execute(operate->Cache());
    co_await chain;
    callback();
}

}  // namespace

namespace Cache {

EmptyCacheOption& EmptyCacheOption::instance() {
    static Engine::Immortal<Engine::Ref<EmptyCacheOption>> shared(Engine::New<EmptyCacheOption>());
    return **shared;
}

Routine CacheOperate::Cache() {
    // A copy, so that changing `options` while the chain is suspended neither disturbs the loop
    // nor alters the steps of this run.
    const std::vector<Engine::Ref<CacheOption>> steps = options;
    for (const Engine::Ref<CacheOption>& step : steps) {
        if (!step) continue;
        // The work must start before the wait: a step counts as waiting until isDone, and nothing
        // else here would set it going.
        step->Cache();
        co_await Engine::Ref<Engine::Waitable>(step);
        co_await Engine::EndOfFrame();
    }
}

}  // namespace Cache

/// Loads one asset through the asset service and waits until it has called back or has given up. Null when it
/// failed.
Routine CacheService::YieldPreload(std::string bundle, std::string asset,
                                   std::shared_ptr<Engine::Ref<Engine::NamedObject>> loaded) {
    AssetService* service = AssetService::instance();
    bool answered = false;
    // The flag and the result slot are shared with the callback, not referenced in this routine's
    // frame, so a late answer still has somewhere to write if this routine has gone.
    const auto answer = std::make_shared<bool>(false);
    Engine::Ref<Engine::RoutineHandle> load;
    if (service) {
        load = service->StartAssetLoad(
            bundle, asset, nullptr,
            [answer, loaded](Engine::NamedObject* object) {
                *answer = true;
                *loaded = object;
            },
            true, false, false);
    }
    // For a cached asset the callback has already run inside StartAssetLoad and the handle is
    // null, so the flag has to be read before the handle is looked at.
    answered = *answer;
    // A failed load calls nothing back, so the end of its routine is the only sign of failure;
    // waiting for the answer alone would never finish.
    while (!answered && load && load->isRunning()) {
        co_await Engine::NextFrame();
        answered = *answer;
    }
    if (!answered) Engine::Log::Warning("CacheService could not preload asset [{}] of bundle [{}]", asset, bundle);
    // This frame is spent even on a cache hit or a failure, so ten cached assets still take at
    // least ten frames.
    co_await Engine::NextFrame();
}

Routine CacheService::YieldCacheAssets(std::vector<std::string> bundleList, std::vector<std::string> assetList,
                                       Engine::Action callback) {
    // Each load is awaited before the next begins. The result slot is a throwaway, since the
    // purpose here is the entry left in the loaded-asset cache.
    for (size_t i = 0; i < bundleList.size(); ++i)
        co_await YieldPreload(bundleList[i], assetList[i], std::make_shared<Engine::Ref<Engine::NamedObject>>());
    callback();
}

Routine CacheService::YieldCacheAssetsRef(
    std::vector<std::string> pathList, Engine::Delegate<void(std::vector<Engine::Ref<Engine::NamedObject>>)> callback) {
    // Failed and malformed paths leave no gap: if the second of three paths fails, the callback
    // gets two objects, so positions need not match those in `pathList`.
    std::vector<Engine::Ref<Engine::NamedObject>> objects;
    for (const std::string& path : pathList) {
        const size_t split = path.find(';');
        if (split == std::string::npos) {
            Engine::Log::Warning("CacheService could not preload \"{}\": a path is a bundle, \";\" and an asset", path);
            continue;
        }
        // The asset name ends at a second ";" and the remainder is ignored: "a;b;c" gives split 1,
        // end 3 and the asset "b". Without a second one, `end` is npos and the count is so large
        // that substr takes everything to the end.
        const size_t end = path.find(';', split + 1);
        const auto loaded = std::make_shared<Engine::Ref<Engine::NamedObject>>();
        co_await YieldPreload(path.substr(0, split), path.substr(split + 1, end - split - 1), loaded);
        if (*loaded) objects.push_back(*loaded);
    }
    callback(std::move(objects));
}

void CacheService::Describe(Engine::TypeBuilder<CacheService>& type) {
    type.Constructor<>()
        .Static("Init", &Init)
        .StaticProperty("instance", [] { return &instance(); })
        .Property("servicename", &CacheService::servicename)
        .Static("ClearCacheObject", &ClearCacheObject)
        .Static("Cache", Engine::Overload<Engine::Action, Options>(&CacheService::Cache))
        .Static("Cache", Engine::Overload<Engine::Action, Engine::Ref<Cache::CacheOperate>>(&CacheService::Cache))
        // An absent array is a chain without steps.
        .Static("Cache2",
                [](Engine::Action callback, std::optional<Options> options) {
                    Cache2(std::move(callback), std::move(options).value_or(Options()));
                })
        .Static("CacheAssets", &CacheAssets)
        .Static("CacheAssetsRef", &CacheAssetsRef);
}

CacheService& CacheService::instance() {
    static Engine::Immortal<Engine::Ref<CacheService>> shared(Engine::New<CacheService>());
    return **shared;
}

bool CacheService::ClearCacheObject(const std::string& assetbundlename, const std::string& assetname) {
    // False also when no pool exists yet.
    return GameObjectsPool::Instance && GameObjectsPool::Instance->ClearSigleDicObjectPool(assetbundlename, assetname);
}

void CacheService::Cache(Engine::Action callback, Options options) {
    Cache(std::move(callback), Engine::New<Cache::CacheOperate>(std::move(options)));
}

void CacheService::Cache(Engine::Action callback, Engine::Ref<Cache::CacheOperate> operate) {
    // A null chain becomes an empty one, so the callback still comes.
    if (!operate) operate = Engine::New<Cache::CacheOperate>(Options());
    CoroutineService::Execute(YieldCache(std::move(operate), std::move(callback)));
}

void CacheService::CacheAssets(std::vector<std::string> bundleList, std::vector<std::string> assetList,
                               Engine::Action callback) {
    // Checked before the routine starts, so the error reaches the caller directly and no asset is
    // loaded. Surplus assets are allowed: with two bundles and three assets, the third asset is
    // ignored.
    if (assetList.size() < bundleList.size())
        throw Engine::Error(
            fmt::format("CacheAssets was given {} bundles but only {} assets", bundleList.size(), assetList.size()));
    CoroutineService::Execute(YieldCacheAssets(std::move(bundleList), std::move(assetList), std::move(callback)));
}

void CacheService::CacheAssetsRef(std::vector<std::string> pathList,
                                  Engine::Delegate<void(std::vector<Engine::Ref<Engine::NamedObject>>)> callback) {
    CoroutineService::Execute(YieldCacheAssetsRef(std::move(pathList), std::move(callback)));
}

}  // namespace XFramework::Service
