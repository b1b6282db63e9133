#pragma once

#include <map>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "content/AssetBundleLoadOperation.h"
#include "engine/base/Delegate.h"
#include "engine/world/Component.h"

namespace Engine {
class AssetBundle;
class AssetBundleManifest;
class AssetBundleRequest;
}  // namespace Engine

namespace AssetBundles {

/// Declared for callers; nothing in the shell uses it.
enum class AssetBundleLoadState { DONTLOAD = 0, LOADFAILED = 1, LOADIND = 2, LOADSUCCEED = 3 };

/// An open bundle and the references to it.
class LoadedAssetBundle {
public:
    LoadedAssetBundle(Engine::Ref<Engine::AssetBundle> assetBundle, int referencedCount, uint64_t opening)
        : m_AssetBundle(std::move(assetBundle)), m_ReferencedCount(referencedCount), m_Opening(opening) {}

    Engine::Ref<Engine::AssetBundle> m_AssetBundle;
    int m_ReferencedCount;
    /// Which opening of the bundle's file this is; see `BundleReferences`.
    uint64_t m_Opening;
};

/// A bundle whose file is still opening, and the references taken on it meanwhile.
class LoadedWWW {
public:
    LoadedWWW(Engine::Ref<Engine::AssetBundleRequest> request, uint64_t opening)
        : m_WWW(std::move(request)), m_Opening(opening) {}

    Engine::Ref<Engine::AssetBundleRequest> m_WWW;
    int m_ReferencedCount = 1;
    uint64_t m_Opening;
};

/// A bundle that nobody refers to any more, and the seconds of game time that it stays open for a new reference.
class UnLoadedAssetBundle {
public:
    UnLoadedAssetBundle(Engine::Ref<Engine::AssetBundle> assetBundle, float times, uint64_t opening)
        : m_AssetBundle(std::move(assetBundle)), m_Times(times), m_Opening(opening) {}

    Engine::Ref<Engine::AssetBundle> m_AssetBundle;
    float m_Times;
    uint64_t m_Opening;
};

/// The registry of asset bundles: it opens their files, counts the references to each with those to its dependencies,
/// keeps a bundle that nobody refers to open for 10 seconds more, and steps the pending load operations. Its state
/// is the process's; its component, on the object "AssetBundleManager", is the pump that moves it on every frame.
/// Only the asset service and the load operations use it.
class AssetBundleManager : public Engine::Component {
public:
    enum class LogMode { All = 0, JustErrors = 1 };
    enum class LogType { Info = 0, Warning = 1, Error = 2 };

    /// From a bundle name, and whether it is the manifest bundle, to its file; nothing when it has none.
    using PathFunction = Engine::Delegate<std::optional<std::string>(const std::string&, bool)>;

    /// How long a bundle that nobody refers to stays open, in seconds of game time.
    static constexpr float UnloadDelay = 10;

    /// Makes the object "AssetBundleManager" with the pump. The asset service calls it once.
    static void Initialize();

    /// Null when a manifest of that name is registered already.
    static Engine::Ref<AssetBundleLoadManifestOperation> LoadManifest(const std::string& manifestAssetBundleName);
    /// A null type loads whatever has the name. A language bundle comes from the downloaded folder alone.
    static Engine::Ref<AssetBundleLoadAssetOperationFull> LoadAsset(const std::string& assetBundleName,
                                                                    const std::string& assetName,
                                                                    const Engine::Type* type, bool async,
                                                                    bool isLanguage);
    static Engine::Ref<AssetBundleLoadAllAssetsOperationFull> LoadAllAssets(const std::string& assetBundleName,
                                                                            const Engine::Type* type, bool async);
    /// The scene is loaded as soon as its bundle and the bundle's dependencies are open.
    static Engine::Ref<AssetBundleLoadLevelOperation> LoadLevelAsync(const std::string& assetBundleName,
                                                                     const std::string& levelName, bool isAdditive);
    /// The same: a routine that waits for it has its scene in the frame in which the bundle became usable.
    static Engine::Ref<AssetBundleLoadLevelOperation> LoadLevelSync(const std::string& assetBundleName,
                                                                    const std::string& levelName, bool isAdditive);

    /// Gives back one reference of the bundle, into the delayed-unload list when `isUnLoadedAssetBundles`, and one of
    /// each of its recorded dependencies, always into that list. A bundle that is not usable is left alone.
    static void UnloadAssetBundle(const std::string& assetBundleName, bool isUnLoadedAssetBundles);
    /// Gives back what one load took, as far as it still holds it: the bundle as asked, its dependencies into the
    /// delayed-unload list.
    static void UnloadAssetBundle(const BundleReferences& references, bool isUnLoadedAssetBundles);

    /// Null when the bundle is not open, has failed, or waits for a dependency. `error` receives the failure.
    static LoadedAssetBundle* GetLoadedAssetBundle(const std::string& assetBundleName, std::string& error);
    /// The same for a load that counted on an opening of the bundle's file: the failure of an earlier opening is
    /// none of its business, and it waits for its own.
    static LoadedAssetBundle* GetLoadedAssetBundle(const std::string& assetBundleName, std::string& error,
                                                   uint64_t opening);
    /// The first manifest registered under a name stays.
    static void AddAssetBundleManifestObj(const std::string& manifestname, Engine::AssetBundleManifest* manifest);

    static void ClearInprogressOperations() { m_InProgressOperations.clear(); }
    /// Closes every open and delayed bundle with its objects.
    static void ClearAllAssetBundleList();
    /// Forgets the files still opening: they open nothing, and the references taken on them are gone.
    static void ClearDownloadingAssetBundles();
    /// Forgets the dependency lists, so that the next loads record those of the manifests then registered.
    static void ClearDependencies() { m_Dependencies.clear(); }
    static void ClearAssetBundleInstances(bool unloadAB);
    static void UnloadAssetBundleTrue(const std::string& assetBundleName);

    /// One more reference to an open bundle, or a new open entry that takes over those of its pending one.
    static void AddLoadedAssetBundles(const std::string& assetBundleName, Engine::AssetBundle* bundle);
    static void AddLoadedAssetBundles(const std::string& assetBundleName, int referencedCount);
    static void AddLoadingAssetBundles(const std::string& assetBundleName, Engine::AssetBundleRequest* request);
    static std::string RemapVariantName(const std::string& assetBundleName) { return assetBundleName; }

    /// Errors always; other lines while the log mode is `All`. Each goes out with the registry's prefix.
    static void Log(LogType logType, const std::string& text);

    // The registry's settings, read and written as properties.
    static LogMode logMode() { return m_LogMode; }
    static void SetLogMode(LogMode mode) { m_LogMode = mode; }
    static const std::string& BaseDownloadingURL() { return m_BaseDownloadingURL; }
    static void SetBaseDownloadingURL(std::string url) { m_BaseDownloadingURL = std::move(url); }
    static const std::vector<std::string>& ActiveVariants() { return m_ActiveVariants; }
    static void SetActiveVariants(std::vector<std::string> variants) { m_ActiveVariants = std::move(variants); }
    static const std::map<std::string, Engine::Ref<Engine::AssetBundleManifest>>& AssetBundleManifestObject() {
        return m_AssetBundleManifest;
    }
    static void SetAssetBundleManifestObject(std::map<std::string, Engine::Ref<Engine::AssetBundleManifest>> map) {
        m_AssetBundleManifest = std::move(map);
    }
    static bool getAssetBundleInstances() { return m_GetAssetBundleInstances; }
    static void SetGetAssetBundleInstances(bool get) { m_GetAssetBundleInstances = get; }
    static bool SimulateAssetBundleInEditor();
    static void SetSimulateAssetBundleInEditor(bool simulate);
    /// Nothing in the shell reads it. It starts unset, which reads as true.
    static bool UpdateStreamingAsset() { return m_UpdateStreamingAsset != 0; }
    static void SetUpdateStreamingAsset(bool update) {
        if (update != UpdateStreamingAsset()) m_UpdateStreamingAsset = update ? 1 : 0;
    }

    /// Where bundle files are found; the asset service hands it in.
    static inline PathFunction bundlePath;

    static inline LogMode m_LogMode = LogMode::All;
    static inline std::string m_BaseDownloadingURL;
    /// For the variant interface; unused.
    static inline std::vector<std::string> m_ActiveVariants;
    static inline int m_UpdateStreamingAsset = -1;
    /// While set, each bundle that opens is also recorded in `m_AssetBundlesInstances`.
    static inline bool m_GetAssetBundleInstances = false;
    static inline std::map<std::string, Engine::Ref<Engine::AssetBundleManifest>> m_AssetBundleManifest;
    static inline std::unordered_map<std::string, LoadedAssetBundle> m_LoadedAssetBundles;
    static inline std::unordered_map<std::string, LoadedWWW> m_DownloadingWWWs;
    /// The bundles whose last opening failed, with the reason.
    static inline std::unordered_map<std::string, std::string> m_DownloadingErrors;
    static inline std::vector<Engine::Ref<AssetBundleLoadOperation>> m_InProgressOperations;
    /// The dependency list of each bundle, from the first manifest that knew it.
    static inline std::unordered_map<std::string, std::vector<std::string>> m_Dependencies;
    static inline std::unordered_map<std::string, UnLoadedAssetBundle> m_UnLoadedAssetBundles;
    static inline std::unordered_map<std::string, std::vector<Engine::Ref<Engine::AssetBundle>>>
        m_AssetBundlesInstances;
    /// The opening that each error of `m_DownloadingErrors` came from.
    static inline std::unordered_map<std::string, uint64_t> m_ErrorOpenings;
    /// The last opening of a bundle file that was started; each gets the next number.
    static inline uint64_t m_Openings = 0;

private:
    void Update() override;

    static std::optional<BundleReferences::Held> LoadAssetBundle(const std::string& assetBundleName,
                                                                 bool isLoadingAssetBundleManifest,
                                                                 BundleReferences& references);
    static std::optional<uint64_t> LoadAssetBundleInternal(const std::string& assetBundleName,
                                                           bool isLoadingAssetBundleManifest);
    static std::optional<uint64_t> LoadAssetLanguageBundleInternal(const std::string& assetBundleName);
    static std::optional<uint64_t> IsAssetBundleAlreadyLoad(const std::string& assetBundleName);
    static uint64_t StartOpening(const std::string& assetBundleName, const std::string& path);
    static void LoadDependencies(const std::string& assetBundleName, BundleReferences& references);
    static void GetAllDependencies(const std::string& assetBundleName, std::vector<std::string>& DepbundleList,
                                   bool isLoop);
    static void UnloadAssetBundleInternal(const std::string& assetBundleName, bool isUnLoadedAssetBundles);
    static void UnloadDependencies(const std::string& assetBundleName);
    static void GiveBack(const BundleReferences::Held& held, bool isUnLoadedAssetBundles);
    static bool WaitsForDependency(const std::string& assetBundleName);
    static void CloseUnreferenced(const std::string& assetBundleName, bool isUnLoadedAssetBundles);

    static void EnterFinishedFiles();
    static void StepOperations();
    static void CountDownDelayedUnloads();
};

}  // namespace AssetBundles
