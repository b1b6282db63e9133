#include "content/AssetBundleLoadOperation.h"

#include "content/AssetBundleManager.h"
#include "engine/assets/AssetBundle.h"
#include "engine/assets/AssetBundleManifest.h"
#include "engine/assets/SceneLoader.h"
#include "engine/base/Log.h"
#include "engine/meta/TypeBuilder.h"

namespace AssetBundles {
namespace {

[[noreturn]] void ThrowNoSingleAsset() { throw Engine::Error("an all-assets load has no single asset"); }

/// The open bundle that a load waits for, once it and its dependencies are usable. A failure of the opening that the
/// load counted on, or of a later one, goes into `error`.
Engine::AssetBundle* UsableBundle(const std::string& name, const BundleReferences& references, std::string& error) {
    const uint64_t opening = references.bundle ? references.bundle->opening : 0;
    LoadedAssetBundle* loaded = AssetBundleManager::GetLoadedAssetBundle(name, error, opening);
    if (!loaded) return nullptr;
    if (!loaded->m_AssetBundle) {
        error = fmt::format("{} was closed before its load", name);
        return nullptr;
    }
    return loaded->m_AssetBundle.Get();
}

/// The common start of a step: the bundle to issue the load on, or null when there is nothing to issue yet or any more.
/// `keep` says whether the pump is to step the operation again: only while it waits for its bundle.
Engine::AssetBundle* BundleToIssueOn(bool issued, const std::string& name, const BundleReferences& references,
                                     std::string& error, bool& keep) {
    keep = false;
    // A failed one is done: nothing is left to step.
    if (issued || !error.empty()) return nullptr;
    Engine::AssetBundle* bundle = UsableBundle(name, references, error);
    keep = !bundle && error.empty();
    return bundle;
}

/// A load is done once its request has finished, or once it has loaded at once; one whose bundle failed is done
/// too, and says why each time it is asked.
bool IsDoneOf(const Engine::LoadRequest* request, const std::string& error, bool async, bool loaded) {
    if (request) return request->isDone();
    if (!error.empty()) {
        Engine::Log::Error(error);
        return true;
    }
    return !async && loaded;
}

}  // namespace

void BundleReferences::Held::Describe(Engine::TypeBuilder<Held>& type) {
    type.Field("name", &Held::name).Field("opening", &Held::opening);
}

void BundleReferences::Describe(Engine::TypeBuilder<BundleReferences>& type) {
    type.Field("bundle", &BundleReferences::bundle).Field("dependencies", &BundleReferences::dependencies);
}

void AssetBundleLoadOperation::Describe(Engine::TypeBuilder<AssetBundleLoadOperation>& type) {
    // Whoever is handed one that nobody steps, steps it.
    type.Method("Update", &AssetBundleLoadOperation::Update)
        .Method("IsDone", &AssetBundleLoadOperation::IsDone)
        .Field("references", &AssetBundleLoadOperation::references);
}

void AssetBundleLoadLevelOperation::Describe(Engine::TypeBuilder<AssetBundleLoadLevelOperation>& type) {
    type.Method("Fail", &AssetBundleLoadLevelOperation::Fail);
}

std::optional<std::vector<Engine::Ref<Engine::NamedObject>>> AssetBundleLoadAssetOperation::GetAllAssets() {
    throw Engine::Error("a single-asset load has no list of assets");
}

// A scene

AssetBundleLoadLevelOperation::AssetBundleLoadLevelOperation(std::string assetbundleName, std::string levelName,
                                                             bool isAdditive, bool isAsync)
    : m_AssetBundleName(std::move(assetbundleName)),
      m_LevelName(std::move(levelName)),
      m_IsAdditive(isAdditive),
      m_IsAsync(isAsync) {}

bool AssetBundleLoadLevelOperation::Update() {
    bool keep = false;
    if (!BundleToIssueOn(m_Request || m_IsDone, m_AssetBundleName, references, m_DownloadingError, keep)) return keep;
    const Engine::LoadSceneMode mode = m_IsAdditive ? Engine::LoadSceneMode::Additive : Engine::LoadSceneMode::Single;
    if (m_IsAsync) {
        m_Request = Engine::SceneLoader::LoadAsync(m_LevelName, mode);
    } else {
        if (!m_IsAdditive) Engine::Log::Info("[正式同步加载场景资源] ：" + m_LevelName);
        Engine::SceneLoader::Load(m_LevelName, mode);
        m_IsDone = true;
    }
    return false;
}

bool AssetBundleLoadLevelOperation::IsDone() {
    return IsDoneOf(m_Request.Get(), m_DownloadingError, m_IsAsync, m_IsDone);
}

// One asset

AssetBundleLoadAssetOperationFull::AssetBundleLoadAssetOperationFull(std::string bundleName, std::string assetName,
                                                                     const Engine::Type* type, bool async)
    : m_AssetBundleName(std::move(bundleName)), m_AssetName(std::move(assetName)), m_Type(type), m_async(async) {}

bool AssetBundleLoadAssetOperationFull::Update() {
    bool keep = false;
    Engine::AssetBundle* bundle =
        BundleToIssueOn(m_Request || m_IsDone, m_AssetBundleName, references, m_DownloadingError, keep);
    if (!bundle) return keep;
    if (m_async) {
        m_Request = bundle->LoadAssetAsync(m_AssetName, m_Type);
    } else {
        m_asset = bundle->LoadAsset(m_AssetName, m_Type);
        m_IsDone = true;
    }
    return false;
}

bool AssetBundleLoadAssetOperationFull::IsDone() {
    return IsDoneOf(m_Request.Get(), m_DownloadingError, m_async, m_IsDone);
}

Engine::Ref<Engine::NamedObject> AssetBundleLoadAssetOperationFull::GetAsset() {
    if (m_Request) return m_Request->isDone() ? m_Request->asset() : nullptr;
    return m_IsDone ? m_asset : nullptr;
}

// The manifest

AssetBundleLoadManifestOperation::AssetBundleLoadManifestOperation(std::string bundleName, std::string assetName,
                                                                   const Engine::Type* type)
    : AssetBundleLoadAssetOperationFull(std::move(bundleName), std::move(assetName), type, true) {}

bool AssetBundleLoadManifestOperation::Update() {
    AssetBundleLoadAssetOperationFull::Update();
    if (!m_DownloadingError.empty()) return false;
    if (!m_Request || !m_Request->isDone()) return true;
    AssetBundleManager::AddAssetBundleManifestObj(m_AssetBundleName, GetAsset<Engine::AssetBundleManifest>().Get());
    m_registered = true;
    return false;
}

bool AssetBundleLoadManifestOperation::IsDone() {
    if (m_Request) return m_registered;
    return AssetBundleLoadAssetOperationFull::IsDone();
}

// All assets

AssetBundleLoadAllAssetsOperationFull::AssetBundleLoadAllAssetsOperationFull(std::string bundleName,
                                                                             const Engine::Type* type, bool async)
    : m_AssetBundleName(std::move(bundleName)), m_Type(type), m_async(async) {}

bool AssetBundleLoadAllAssetsOperationFull::Update() {
    bool keep = false;
    Engine::AssetBundle* bundle =
        BundleToIssueOn(m_Request || m_IsDone, m_AssetBundleName, references, m_DownloadingError, keep);
    if (!bundle) return keep;
    if (m_async) {
        m_Request = bundle->LoadAllAssetsAsync(m_Type);
    } else {
        m_assets = bundle->LoadAllAssets(m_Type);
        m_IsDone = true;
    }
    return false;
}

bool AssetBundleLoadAllAssetsOperationFull::IsDone() {
    return IsDoneOf(m_Request.Get(), m_DownloadingError, m_async, m_IsDone);
}

Engine::Ref<Engine::NamedObject> AssetBundleLoadAllAssetsOperationFull::GetAsset() { ThrowNoSingleAsset(); }

std::optional<std::vector<Engine::Ref<Engine::NamedObject>>> AssetBundleLoadAllAssetsOperationFull::GetAllAssets() {
    if (m_Request) {
        if (!m_Request->isDone()) return std::nullopt;
        return m_Request->allAssets();
    }
    if (!m_IsDone) return std::nullopt;
    return m_assets;
}

Engine::Ref<Engine::NamedObject> AssetBundleLoadAllAssetsOperationSimulation::GetAsset() { ThrowNoSingleAsset(); }

}  // namespace AssetBundles
