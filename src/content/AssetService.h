#pragma once

#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "content/AssetBundleLoadOperation.h"
#include "content/BundleInfoSet.h"
#include "core/IService.h"
#include "engine/assets/SceneLoader.h"
#include "engine/world/Component.h"

namespace Engine {
class AssetBundle;
class Material;
class Sprite;
class Texture;
}  // namespace Engine

namespace XFramework::Service {

/// The content service. It knows the content version and whether downloaded content outlives an update of the
/// application, maps bundle names to their files through the bundle-hash table, checks downloaded bundles, and loads
/// assets and scenes out of bundles for Lua and the shell, keeping what it loads in the loaded-asset cache.
///
/// A bundle file in the downloaded-bundle folder wins over the packaged one of the same name.
class AssetService : public Engine::Component, public IService {
public:
    using ObjectCallback = Engine::Delegate<void(Engine::NamedObject*)>;
    using ObjectsCallback = Engine::Delegate<void(std::vector<Engine::Ref<Engine::NamedObject>>)>;

    static void Describe(Engine::TypeBuilder<AssetService>& type);

    /// Makes the service object, the loaded-asset cache and the bundle registry, reads the versions and the
    /// bundle-hash table, and calls `callBack` before it returns when it has found a table.
    static void Init(Engine::Action callBack);
    /// Null before `Init`.
    static AssetService* instance() { return s_instance.Get(); }
    std::string_view servicename() const override { return "AssetService"; }

    // Versions, the bundle-hash table and paths.

    /// Reads the packaged versions, and keeps the downloaded one when it belongs to this build of the application;
    /// otherwise empties the downloaded-bundle folder.
    void LoadVersion();
    /// Fills the bundle-hash table from the downloaded folder, else from the package, then calls back. Without a table
    /// it logs and does not call back.
    void LoadBundleInformation(Engine::Action callBack);
    /// The table as the downloaded folder has it; none when there is no file, and when it cannot be read.
    std::optional<BundleInfoSet> LoadBundleInfoRuntime();
    /// The table as the package has it.
    std::optional<BundleInfoSet> LoadBundleInfoResource();
    /// The file of a bundle: in the downloaded folder when it is there, else in the package. The manifest bundle is
    /// named by the version. None for a bundle that the table does not know.
    std::optional<std::string> GetAssetBundleFullHashPath(const std::string& assetBundleName,
                                                          bool isLoadingAssetBundleManifest);
    /// Whether the file `hashCode` is in the downloaded folder, or the table gives the bundle that very file.
    bool CheckUserBundleDirOrAppExistBundle(const std::string& bundleName, const std::string& hashCode);
    /// Checks every pair off the main thread, reports progress every frame, and ends with the names that failed.
    void VerifyBundles(std::vector<std::string> bundleNames, std::vector<std::string> hashCodes,
                       Engine::Delegate<void(int)> progressCallBack,
                       Engine::Delegate<void(std::vector<std::string>)> endCallBack);
    /// Opens a bundle file that the registry is not to know of; the caller closes it.
    void LoadBundleFromFileAsync(std::string fullBundleName, Engine::Delegate<void(Engine::AssetBundle*)> callBack);
    /// Loads and registers the manifest under that name, then calls back, also when it failed.
    void LoadManifest(std::string manifestbundleName, Engine::Action compfunc);

    // Assets and scenes. Names are taken in lower case. A failed load is logged and calls nothing back.

    void LoadAsset(std::string assetbundlename, std::string assetname, ObjectCallback compfunc, bool async);
    void LoadSpriteAsset(std::string assetbundlename, std::string assetname,
                         Engine::Delegate<void(Engine::Sprite*)> compfunc, bool async, bool isLanguage);
    void LoadTextureAsset(std::string assetbundlename, std::string assetname,
                          Engine::Delegate<void(Engine::Texture*)> compfunc, bool async, bool isLanguage);
    void LoadMaterialAsset(std::string assetbundlename, std::string assetname,
                           Engine::Delegate<void(Engine::Material*)> compfunc, bool async);
    template <class T>
    void LoadTAsset(std::string assetbundlename, std::string assetname, Engine::Delegate<void(T*)> compfunc,
                    bool async) {
        StartAssetLoad(std::move(assetbundlename), std::move(assetname), &Engine::TypeOf<T>(), Typed(compfunc), async,
                       false);
    }
    void LoadAllAssets(std::string assetbundlename, ObjectsCallback compfunc, bool async);
    template <class T>
    void LoadTAllAssets(std::string assetbundlename, Engine::Delegate<void(std::vector<Engine::Ref<T>>)> compfunc,
                        bool async) {
        StartAllAssetsLoad(std::move(assetbundlename), &Engine::TypeOf<T>(), TypedAll(compfunc), async);
    }
    /// Gives back one reference of the bundle and of its dependencies, as the registry does.
    void UnloadAssetBundle(const std::string& assetBundleName, bool isUnLoadedAssetBundles);
    void LoadScene(std::string sceneAssetBundle, std::string levelName, bool isAsync, bool isAddtive,
                   Engine::Action compfunc);
    /// A scene of the package, not of a bundle.
    void LoadSceneInternal(std::string sceneName, bool async, bool additive, Engine::Action callback);
    void UnloadScene(std::string sceneName, Engine::UnloadSceneOptions op, Engine::Action callback);
    void UnloadScene(std::string sceneName, Engine::Action callback);
    /// Empties the loaded-asset cache, then lets go of what nothing holds any more.
    void ClearAllAssets(Engine::Action complete);
    void ClearUnusedAssets(Engine::Action complete);
    /// Reads the versions again and forgets the registered manifests.
    void Restart();
    /// After scripts have been replaced: drops every pending load, every bundle, cached asset, dependency list and
    /// manifest, reads the versions and the table again, then calls back, unless no table is found.
    void AfterHotFix(Engine::Action complete);

    int OsEnum = 0;
    int ChanelEnum = 0;
    int MainVersion = 0;
    int SubVersion = 0;
    int ShowMaxVersion = 0;
    int ShowMinVersion = 0;

    /// Bundle name to the file name of the bundle in both folders.
    std::unordered_map<std::string, std::string> _inAppBundle2HashDict;
    std::string _userBundlesDir;

protected:
    void Awake() override;

private:
    // The preloads wait for the load's routine itself.
    friend class CacheService;

    /// The starting step of every single-asset load: the routine that loads, or null when the cache answered at once
    /// or the names are empty. `typed` chooses the typed log line.
    Engine::Ref<Engine::RoutineHandle> StartAssetLoad(std::string assetbundlename, std::string assetname,
                                                      const Engine::Type* type, ObjectCallback compfunc, bool async,
                                                      bool isLanguage, bool typed = true);

    template <class T>
    static ObjectCallback Typed(Engine::Delegate<void(T*)> compfunc) {
        if (!compfunc) return nullptr;
        return [compfunc](Engine::NamedObject* asset) { compfunc(dynamic_cast<T*>(asset)); };
    }
    template <class T>
    static ObjectsCallback TypedAll(Engine::Delegate<void(std::vector<Engine::Ref<T>>)> compfunc) {
        if (!compfunc) return nullptr;
        return [compfunc](std::vector<Engine::Ref<Engine::NamedObject>> assets) {
            std::vector<Engine::Ref<T>> typed;
            typed.reserve(assets.size());
            for (const Engine::Ref<Engine::NamedObject>& asset : assets) typed.emplace_back(asset.As<T>());
            compfunc(std::move(typed));
        };
    }

    void StartAllAssetsLoad(std::string assetbundlename, const Engine::Type* type, ObjectsCallback compfunc,
                            bool async);
    void ReadVersionFiles();
    void KeepOrDropDownloadedContent(const std::vector<int>& packaged, const std::string& packagedText);

    Engine::Routine YieldLoadAsset(std::string bundle, std::string asset, const Engine::Type* type,
                                   ObjectCallback compfunc, bool async, bool isLanguage, bool typed);
    Engine::Routine YieldLoadAllAssets(std::string bundle, const Engine::Type* type, ObjectsCallback compfunc,
                                       bool async);
    Engine::Routine YieldLoadScene(std::string bundle, std::string levelName, bool isAsync, bool isAdditive,
                                   Engine::Action compfunc);
    Engine::Routine YieldLoadLevel(std::string bundle, std::string levelName, bool isAsync, bool isAdditive,
                                   Engine::Action compfunc);
    Engine::Routine YieldLoadSceneInternal(std::string sceneName, bool async, bool additive, Engine::Action callback);
    Engine::Routine YieldUnloadScene(std::string sceneName, Engine::UnloadSceneOptions op, Engine::Action callback);
    Engine::Routine YieldClear(Engine::Action complete);
    Engine::Routine OnVerifyBundles(std::vector<std::string> bundleNames, std::vector<std::string> hashCodes,
                                    Engine::Delegate<void(int)> progressCallBack,
                                    Engine::Delegate<void(std::vector<std::string>)> endCallBack);
    Engine::Routine YieldLoadBundleFromFile(std::string fullBundleName,
                                            Engine::Delegate<void(Engine::AssetBundle*)> callBack);
    Engine::Routine YieldLoadManifest(std::string manifestbundleName, Engine::Action compfunc);

    static inline Engine::Ref<AssetService> s_instance;
};

}  // namespace XFramework::Service
