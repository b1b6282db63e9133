#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/IService.h"
#include "engine/world/NamedObject.h"
#include "engine/world/Routine.h"

namespace XFramework::Service {

namespace Cache {

/// One step of preparation that a routine waits for until it is done. `Cache` starts its work.
class CacheOption : public Engine::Waitable {
public:
    bool KeepWaiting() override { return !isDone(); }
    virtual bool isDone() const { return m_isDone; }
    virtual void SetIsDone(bool done) { m_isDone = done; }
    virtual void Cache() = 0;

private:
    bool m_isDone = false;
};

/// A step with nothing to do: done as soon as it starts.
class EmptyCacheOption final : public CacheOption {
public:
    /// Shared by all; once it has run it stays done.
    static EmptyCacheOption& instance();
    void Cache() override { SetIsDone(true); }
};

/// A chain of steps, run one after another, each followed by the end of a frame.
class CacheOperate final : public Engine::Object {
public:
    explicit CacheOperate(std::vector<Engine::Ref<CacheOption>> options) : options(std::move(options)) {}
    /// The routine that runs the chain.
    Engine::Routine Cache();

    std::vector<Engine::Ref<CacheOption>> options;
};

}  // namespace Cache

/// Preloading: fills the loaded-asset cache ahead of need, one asset at a time, and runs chains of preparation
/// steps. Every operation is a routine on the routine host, so stopping them all stops these too.
class CacheService final : public Engine::Object, public IService {
public:
    using Options = std::vector<Engine::Ref<Cache::CacheOption>>;

    static void Describe(Engine::TypeBuilder<CacheService>& type);

    static void Init() {}
    static CacheService& instance();
    std::string_view servicename() const override { return "CacheService"; }

    /// Drops one entry of the cache. The names are taken as they are, and the cache's are in lower case.
    static bool ClearCacheObject(const std::string& assetbundlename, const std::string& assetname);
    static void Cache(Engine::Action callback, Options options);
    static void Cache(Engine::Action callback, Engine::Ref<Cache::CacheOperate> operate);
    static void Cache2(Engine::Action callback, Options options) { Cache(std::move(callback), std::move(options)); }
    /// Loads the i-th asset of the i-th bundle for each i, then calls back. An item that fails is logged and skipped.
    static void CacheAssets(std::vector<std::string> bundleList, std::vector<std::string> assetList,
                            Engine::Action callback);
    /// The same for paths "bundle;asset"; calls back with what it loaded, in the order of the paths.
    static void CacheAssetsRef(std::vector<std::string> pathList,
                               Engine::Delegate<void(std::vector<Engine::Ref<Engine::NamedObject>>)> callback);

private:
    static Engine::Routine YieldPreload(std::string bundle, std::string asset,
                                        std::shared_ptr<Engine::Ref<Engine::NamedObject>> loaded);
    static Engine::Routine YieldCacheAssets(std::vector<std::string> bundleList, std::vector<std::string> assetList,
                                            Engine::Action callback);
    static Engine::Routine YieldCacheAssetsRef(
        std::vector<std::string> pathList,
        Engine::Delegate<void(std::vector<Engine::Ref<Engine::NamedObject>>)> callback);
};

}  // namespace XFramework::Service
