/*
 * Loads assets, bundles and scenes for the game and decides which version of the content is
 * current. Init creates the service and its object pool, then reads the version and after it the
 * table from bundle names to hashed file names; GetAssetBundleFullHashPath uses both to answer the
 * bundle manager. A load runs as a routine: it waits for the manager's operation, schedules the
 * return of the bundle references and reports through a callback. Single assets also go into the
 * pool, which answers later requests at once. AfterHotFix drops this state and builds it again in
 * the same order.
 */
#include "content/AssetService.h"

#include <atomic>
#include <memory>

#include "content/AssetBundleManager.h"
#include "content/BundleInfoSet.h"
#include "content/GameObjectsPool.h"
#include "core/CoroutineService.h"
#include "core/Platform.h"
#include "engine/assets/AssetBundle.h"
#include "engine/assets/Material.h"
#include "engine/assets/Resources.h"
#include "engine/assets/Sprite.h"
#include "engine/assets/Texture.h"
#include "engine/base/Application.h"
#include "engine/base/Files.h"
#include "engine/base/Log.h"
#include "engine/base/Strings.h"
#include "engine/base/Time.h"
#include "engine/base/WorkerPool.h"
#include "engine/meta/TypeBuilder.h"
#include "engine/script/LuaVm.h"
#include "engine/world/SceneObject.h"
#include "util/Encoding.h"
#include "util/FileUtils.h"

namespace XFramework::Service {
namespace {

using AssetBundles::AssetBundleManager;
using AssetBundles::BundleReferences;
using Engine::Log;
using Engine::Routine;

// Seconds between the end of an asset load and the return of its bundle references. Scene loads
// count frames instead.
constexpr float ReleaseDelay = 0.5f;

// Versions 3 and 12 give Bundles_J_3_12. The same name is used to look for a downloaded manifest
// and to open one, so both uses must keep going through here.
std::string ManifestFileName(int main, int sub) { return fmt::format("Bundles_J_{}_{}", main, sub); }

std::string PackagedBundleFolder() { return Platform::streamingAssetsUrl() + "Bundles/"; }

/// The first `count` fields of a version text; further ones are ignored. Each is a decimal integer with an optional
/// sign and white space around it. A missing or malformed field is an error that names the source.
std::vector<int> ParseVersion(std::string_view text, size_t count, std::string_view source) {
    // With a count of 4, "1.0.3.12.9" gives 1, 0, 3 and 12, while "1.0.3" throws at the fourth
    // field.
    const std::vector<std::string_view> fields = Engine::Split(WithoutByteOrderMark(text), '.');
    std::vector<int> values;
    for (size_t i = 0; i < count; ++i) {
        const std::optional<int> value = i < fields.size() ? Engine::ParseInt(fields[i]) : std::nullopt;
        if (!value) throw Engine::Error(fmt::format("{}: \"{}\" is not a version of {} numbers", source, text, count));
        values.push_back(*value);
    }
    return values;
}

/// The first `count` fields of a packaged version resource, and its text; none, with the error logged, when it is
/// missing or malformed.
std::optional<std::vector<int>> PackagedVersion(std::string_view resource, size_t count, std::string* text = nullptr) {
    // A missing resource is treated as empty text. That has no number in its first field, so it
    // takes the same error path as a malformed one. The caller's text is filled in before parsing
    // and is therefore set even when none is returned.
    const std::string read = Engine::Resources::LoadText(resource).value_or("");
    if (text) *text = read;
    try {
        return ParseVersion(read, count, fmt::format("the packaged resource {}", resource));
    } catch (const Engine::Error& error) {
        Log::Error(error.what());
        return std::nullopt;
    }
}

/// The check of one pair, which the worker also runs: on its own copy of the table.
bool BundleIsThere(const std::string& userBundlesDir, const std::unordered_map<std::string, std::string>& table,
                   const std::string& bundleName, const std::string& hashCode) {
    // A file named by the hash in the user folder is enough, whatever the bundle is called.
    // Otherwise the table must pair this very name with this very hash. The plain-name test comes
    // first, so that a hash with path parts is not joined to the folder.
    if (Engine::IsPlainFileName(hashCode) && FileUtils::ExistsFile(userBundlesDir + hashCode)) return true;
    const auto found = table.find(bundleName);
    return found != table.end() && found->second == hashCode;
}

/// What the main thread and the worker of a bundle check share. The worker writes `failed` before it sets
/// `finished` with release; the main thread reads it only after it has seen `finished` with acquire.
struct VerifyState {
    // The names and hash codes are parallel: entry i of one belongs to entry i of the other.
    // VerifyBundles has checked that they are equally long.
    std::vector<std::string> bundleNames;
    std::vector<std::string> hashCodes;
    std::unordered_map<std::string, std::string> table;
    std::string userBundlesDir;
    // Serves only to show progress. No other data is read on the strength of it, so relaxed access
    // is enough.
    std::atomic<int> currentCount = 0;
    std::atomic<bool> finished = false;
    std::vector<std::string> failed;
};

/// Gives back, after the delay, what one load took.
void ReleaseLater(BundleReferences references, float delay) {
    // The references are moved into the callback, so they no longer depend on the load operation
    // that recorded them.
    CoroutineService::WaitForSeconds(
        delay, [references = std::move(references)] { AssetBundleManager::UnloadAssetBundle(references, true); });
}

// A name that was left out becomes empty, which StartAssetLoad and LoadScene turn away before they
// start a routine.
std::string Text(const std::optional<std::string>& name) { return name.value_or(""); }

/// The version that the downloaded content says it has; none when it says nothing, or nothing that can be read.
std::optional<std::vector<int>> StoredVersion(const std::string& versionFile) {
    // An empty file gives none without a log entry; malformed text gives none with one. The caller
    // treats both alike and leaves the downloaded folder as it is.
    try {
        const std::string storedText = Engine::ReadFile(versionFile);
        if (storedText.empty()) return std::nullopt;
        return ParseVersion(storedText, 4, versionFile);
    } catch (const Engine::Error& error) {
        // The packaged version stays current; the downloaded files are left for the next update to mend.
        Log::Error(error.what());
        return std::nullopt;
    }
}

std::string FloatText(double seconds) { return Engine::FloatToText(static_cast<float>(seconds)); }

}  // namespace

// Functions that take names from Lua are wrapped, because an optional name has to become a string
// first. UnloadScene is registered twice under one name, and Overload picks the C++ function by
// its parameter list.
void AssetService::Describe(Engine::TypeBuilder<AssetService>& type) {
    using Self = AssetService;
    using Name = const std::optional<std::string>&;
    type.Static("Init", &Init)
        .StaticProperty("instance", &instance)
        .Property("servicename", &Self::servicename)
        .Field("OsEnum", &Self::OsEnum)
        .Field("ChanelEnum", &Self::ChanelEnum)
        .Field("MainVersion", &Self::MainVersion)
        .Field("SubVersion", &Self::SubVersion)
        .Field("ShowMaxVersion", &Self::ShowMaxVersion)
        .Field("ShowMinVersion", &Self::ShowMinVersion)
        .Field("_inAppBundle2HashDict", &Self::_inAppBundle2HashDict)
        .Field("_userBundlesDir", &Self::_userBundlesDir)
        .Method("LoadVersion", &Self::LoadVersion)
        .Method("LoadBundleInformation", &Self::LoadBundleInformation)
        .Method("LoadBundleInfoRuntime", &Self::LoadBundleInfoRuntime)
        .Method("LoadBundleInfoResource", &Self::LoadBundleInfoResource)
        .Method("GetAssetBundleFullHashPath", &Self::GetAssetBundleFullHashPath)
        .Method("CheckUserBundleDirOrAppExistBundle", &Self::CheckUserBundleDirOrAppExistBundle)
        .Method("VerifyBundles", &Self::VerifyBundles)
        .Method("LoadBundleFromFileAsync", &Self::LoadBundleFromFileAsync)
        .Method("LoadManifest", &Self::LoadManifest)
        .Method("Restart", &Self::Restart)
        .Method("AfterHotFix", &Self::AfterHotFix)
        // Lua may leave a name out; such a load does nothing.
        .Method("LoadAsset", [](Self& self, Name bundle, Name asset, ObjectCallback compfunc,
                                bool async) { self.LoadAsset(Text(bundle), Text(asset), std::move(compfunc), async); })
        .Method("LoadSpriteAsset",
                [](Self& self, Name bundle, Name asset, Engine::Delegate<void(Engine::Sprite*)> compfunc, bool async,
                   bool isLanguage) {
                    self.LoadSpriteAsset(Text(bundle), Text(asset), std::move(compfunc), async, isLanguage);
                })
        .Method("LoadTextureAsset",
                [](Self& self, Name bundle, Name asset, Engine::Delegate<void(Engine::Texture*)> compfunc, bool async,
                   bool isLanguage) {
                    self.LoadTextureAsset(Text(bundle), Text(asset), std::move(compfunc), async, isLanguage);
                })
        .Method("LoadMaterialAsset",
                [](Self& self, Name bundle, Name asset, Engine::Delegate<void(Engine::Material*)> compfunc,
                   bool async) { self.LoadMaterialAsset(Text(bundle), Text(asset), std::move(compfunc), async); })
        .Method("LoadAllAssets", [](Self& self, Name bundle, ObjectsCallback compfunc,
                                    bool async) { self.LoadAllAssets(Text(bundle), std::move(compfunc), async); })
        .Method("UnloadAssetBundle", &Self::UnloadAssetBundle)
        .Method("UnloadScene",
                Engine::Overload<std::string, Engine::UnloadSceneOptions, Engine::Action>(&Self::UnloadScene))
        .Method("UnloadScene", Engine::Overload<std::string, Engine::Action>(&Self::UnloadScene))
        .Method("LoadSceneInternal", &Self::LoadSceneInternal)
        .Method("LoadScene",
                [](Self& self, Name bundle, Name levelName, bool isAsync, bool isAddtive, Engine::Action compfunc) {
                    self.LoadScene(Text(bundle), Text(levelName), isAsync, isAddtive, std::move(compfunc));
                })
        .Method("ClearAllAssets", &Self::ClearAllAssets)
        .Method("ClearUnusedAssets", &Self::ClearUnusedAssets);
}

void AssetService::Awake() {
    s_instance = this;
    const bool windowsEditor = Engine::Application::platform == Engine::RuntimePlatform::WindowsEditor;
    // The closing slash is needed, since BundleIsThere appends the hash code directly to this
    // folder.
    _userBundlesDir = Engine::Application::persistentDataPath + (windowsEditor ? "/bundles/" : "/assets/bundles/");
}

// Sets the service up in a fixed order: the service and pool objects, the path lookup, the bundle
// manager, the version, and last the hash table. Both objects are kept across scenes, as loads and
// cached assets outlive a scene change.
void AssetService::Init(Engine::Action callBack) {
    Engine::SceneObject& object = Engine::SceneObject::Create("AssetService");
    s_instance = object.AddComponent<AssetService>();
    object.KeepAcrossScenes();
    Engine::SceneObject& cache = Engine::SceneObject::Create("BundleObjectPool");
    cache.AddComponent<GameObjectsPool>();
    cache.KeepAcrossScenes();
    // The lookup captures nothing and reads s_instance at each call. It therefore follows
    // whichever service is current, and answers none when there is none.
    AssetBundleManager::bundlePath = [](const std::string& name, bool manifest) -> std::optional<std::string> {
        return s_instance ? s_instance->GetAssetBundleFullHashPath(name, manifest) : std::nullopt;
    };
    AssetBundleManager::Initialize();
    // The version must come before the table. LoadVersion may reset the downloaded folder, and
    // BundleInfoSet.txt is read from that same folder; in the other order the table could name
    // files that the reset has just dropped.
    s_instance->LoadVersion();
    s_instance->LoadBundleInformation(std::move(callBack));
}

// Versions

void AssetService::LoadVersion() {
    // These two numbers are separate from the version that picks the content. If they cannot be
    // read, the fields keep their values and the version files are still read.
    if (const std::optional<std::vector<int>> shown = PackagedVersion("ShowVersion", 2)) {
        ShowMaxVersion = (*shown)[0];
        ShowMinVersion = (*shown)[1];
    }
    ReadVersionFiles();
}

void AssetService::ReadVersionFiles() {
    std::string packagedText;
    const std::optional<std::vector<int>> packaged = PackagedVersion("Version", 4, &packagedText);
    // Without a version of its own the build cannot judge the downloaded content, so it leaves it alone.
    if (!packaged) return;
    // The packaged numbers are set first, so they stand wherever KeepOrDropDownloadedContent
    // returns early. Only its last step replaces them with the stored ones.
    OsEnum = (*packaged)[0];
    ChanelEnum = (*packaged)[1];
    MainVersion = (*packaged)[2];
    SubVersion = (*packaged)[3];
    KeepOrDropDownloadedContent(*packaged, packagedText);
}

// Compares the packaged version with the one stored beside the downloads. The folder is reset when
// the package has a higher main version or a different ChanelEnum; otherwise the downloads stay
// and may supply the current version. In both vectors the order is OsEnum, ChanelEnum, main and
// sub.
void AssetService::KeepOrDropDownloadedContent(const std::vector<int>& packaged, const std::string& packagedText) {
    const std::string folder = Platform::runtimeAssetBundlePath();
    const std::string versionFile = folder + "Version.txt";
    FileUtils::MakeSureDirExist(folder);
    // With no stored version, the packaged text becomes the stored one. The fields already hold
    // the same numbers, so nothing else has to change.
    if (!FileUtils::ExistsFile(versionFile)) {
        FileUtils::WriteText(packagedText, versionFile);
        return;
    }
    const std::optional<std::vector<int>> read = StoredVersion(versionFile);
    // Without a readable stored version there is nothing to compare, and the packaged numbers stay
    // in force.
    if (!read) return;
    const std::vector<int>& stored = *read;
    Log::Info("测试覆盖安装 {} == >{} {} ==> {}", packaged[2], stored[2], stored[1], packaged[1]);
    // Packaged main 4 over stored 3 resets the folder, while packaged 3 over stored 4 keeps it.
    // The sub version takes no part: with equal main versions and the same ChanelEnum the
    // downloads are kept.
    if (packaged[2] > stored[2] || stored[1] != packaged[1]) {
        FileUtils::ResetDirectory(folder);
        // Version.txt lies inside the folder that is being reset, so it has to be written
        // afterwards.
        FileUtils::WriteText(packagedText, versionFile);
        return;
    }
    if (FileUtils::ExistsFile(folder + ManifestFileName(stored[2], stored[3]))) {
        OsEnum = stored[0];
        ChanelEnum = stored[1];
        MainVersion = stored[2];
        SubVersion = stored[3];
    }
}

// The bundle-hash table

void AssetService::LoadBundleInformation(Engine::Action callBack) {
    // The downloaded table takes precedence, and the packaged one is read only if that is missing
    // or unreadable. The two are not merged, so a downloaded table has to list the packaged
    // bundles too if they are to be found.
    std::optional<BundleInfoSet> table = LoadBundleInfoRuntime();
    if (!table) table = LoadBundleInfoResource();
    // With neither table the function ends after the log entry, and the callback is not called.
    if (!table) {
        Log::Error("Can't found BundleHash");
        return;
    }
    // try_emplace keeps an entry that is already there. Of two rows with the same name the first
    // wins, and a second load over a filled table would keep the old hashes; that is why
    // AfterHotFix clears the table before it loads again.
    for (BunldeInfoItem& row : table->BundleInfoList)
        _inAppBundle2HashDict.try_emplace(std::move(row.BundleName), std::move(row.HashCode));
    callBack();
}

std::optional<BundleInfoSet> AssetService::LoadBundleInfoRuntime() {
    const std::string path = Platform::runtimeAssetBundlePath() + "BundleInfoSet.txt";
    // A missing file is the normal state before any download, so it is not logged.
    if (!FileUtils::ExistsFile(path)) return std::nullopt;
    try {
        return BundleInfoSet::Parse(Engine::ReadFile(path), path);
    } catch (const Engine::Error& error) {
        // A damaged download must not keep the game from starting on what it was shipped with.
        Log::Error(error.what());
        return std::nullopt;
    }
}

std::optional<BundleInfoSet> AssetService::LoadBundleInfoResource() {
    const std::optional<std::string> text = Engine::Resources::LoadText("InAppBundleInfoSet");
    // Missing and empty text both give none without an entry here; LoadBundleInformation logs the
    // failure when no table is left.
    if (!text || text->empty()) return std::nullopt;
    try {
        return BundleInfoSet::Parse(*text, "InAppBundleInfoSet");
    } catch (const Engine::Error& error) {
        Log::Error(error.what());
        return std::nullopt;
    }
}

// Turns a bundle name into a file path in two steps: first the file name, from the version for the
// manifest or from the table for other bundles, then the folder. None comes back only for a bundle
// that is not in the table or whose entry is no plain file name.
std::optional<std::string> AssetService::GetAssetBundleFullHashPath(const std::string& assetBundleName,
                                                                    bool isLoadingAssetBundleManifest) {
    std::string fileName;
    if (isLoadingAssetBundleManifest) {
        // The manifest has no row to look up: its file name comes from the current version alone,
        // and assetBundleName is not used.
        fileName = ManifestFileName(MainVersion, SubVersion);
    } else {
        const auto found = _inAppBundle2HashDict.find(assetBundleName);
        if (found == _inAppBundle2HashDict.end()) {
            Log::Error("Can't found bundle " + assetBundleName);
            return std::nullopt;
        }
        // The table may come from a download: its names must stay inside the two folders.
        if (!Engine::IsPlainFileName(found->second)) {
            Log::Error("The bundle {} is given the file \"{}\", which is not a plain file name", assetBundleName,
                       found->second);
            return std::nullopt;
        }
        fileName = found->second;
    }
    const std::string downloaded = Platform::runtimeAssetBundlePath() + fileName;
    // A downloaded file wins over a packaged one of the same name. The packaged path is returned
    // without a check that the file exists, so a wrong entry shows only when the bundle is opened.
    if (FileUtils::ExistsFile(downloaded)) return downloaded;
    return PackagedBundleFolder() + fileName;
}

bool AssetService::CheckUserBundleDirOrAppExistBundle(const std::string& bundleName, const std::string& hashCode) {
    // Runs at once on the caller's thread against the live table, unlike VerifyBundles, which
    // hands the worker a copy.
    return BundleIsThere(_userBundlesDir, _inAppBundle2HashDict, bundleName, hashCode);
}

void AssetService::VerifyBundles(std::vector<std::string> bundleNames, std::vector<std::string> hashCodes,
                                 Engine::Delegate<void(int)> progressCallBack,
                                 Engine::Delegate<void(std::vector<std::string>)> endCallBack) {
    // Checked before the routine starts, because the worker indexes both lists with the same
    // counter and would read past the end of a shorter hash list.
    if (bundleNames.size() != hashCodes.size())
        throw Engine::Error(fmt::format("VerifyBundles was given {} bundle names but {} hash codes", bundleNames.size(),
                                        hashCodes.size()));
    StartRoutine(OnVerifyBundles(std::move(bundleNames), std::move(hashCodes), std::move(progressCallBack),
                                 std::move(endCallBack)));
}

// Checks the pairs on a worker thread while this routine reports progress once per frame. Both
// callbacks are called from the routine, not from the worker. The end callback receives the names
// that failed, in the order given, or an empty list if all were found.
Routine AssetService::OnVerifyBundles(std::vector<std::string> bundleNames, std::vector<std::string> hashCodes,
                                      Engine::Delegate<void(int)> progressCallBack,
                                      Engine::Delegate<void(std::vector<std::string>)> endCallBack) {
    auto state = std::make_shared<VerifyState>();
    state->bundleNames = std::move(bundleNames);
    state->hashCodes = std::move(hashCodes);
    // The worker gets its own copy, since the service may change its table meanwhile; AfterHotFix,
    // for one, clears it.
    state->table = _inAppBundle2HashDict;
    state->userBundlesDir = _userBundlesDir;
    // The worker's callback shares ownership of the state. If the routine is stopped before the
    // check ends, the worker still writes to live memory.
    Engine::WorkerPool::Run([state] {
        for (size_t i = 0; i < state->bundleNames.size(); ++i) {
            if (!BundleIsThere(state->userBundlesDir, state->table, state->bundleNames[i], state->hashCodes[i]))
                state->failed.push_back(state->bundleNames[i]);
            // Counts pairs that are done, found or not: after the first pair it holds 1.
            state->currentCount.store(static_cast<int>(i + 1), std::memory_order_relaxed);
        }
        state->finished.store(true, std::memory_order_release);
    });
    // Progress is reported only while the worker is unfinished. A quick check may give no report
    // at all, and the last one may be below the total, so the end callback is the sign of
    // completion.
    while (!state->finished.load(std::memory_order_acquire)) {
        progressCallBack(state->currentCount.load(std::memory_order_relaxed));
        co_await Engine::NextFrame();
    }
    co_await Engine::NextFrame();
    endCallBack(state->failed);
}

// Bundle files and the manifest

void AssetService::LoadBundleFromFileAsync(std::string fullBundleName,
                                           Engine::Delegate<void(Engine::AssetBundle*)> callBack) {
    StartRoutine(YieldLoadBundleFromFile(std::move(fullBundleName), std::move(callBack)));
}

Routine AssetService::YieldLoadBundleFromFile(std::string fullBundleName,
                                              Engine::Delegate<void(Engine::AssetBundle*)> callBack) {
    // Held in a Ref over the wait, because the bundle is read from the request afterwards.
    const Engine::Ref<Engine::AssetBundleRequest> request = Engine::AssetBundle::LoadFromFileAsync(fullBundleName);
    co_await Engine::Ref<Engine::Waitable>(request);
    callBack(request->assetBundle().Get());
}

void AssetService::LoadManifest(std::string manifestbundleName, Engine::Action compfunc) {
    StartRoutine(YieldLoadManifest(std::move(manifestbundleName), std::move(compfunc)));
}

Routine AssetService::YieldLoadManifest(std::string manifestbundleName, Engine::Action compfunc) {
    const Engine::Ref<Engine::Waitable> operation = AssetBundleManager::LoadManifest(manifestbundleName);
    // A null operation means there is nothing to wait for, and the callback then runs straight
    // away.
    if (operation) co_await operation;
    compfunc();
}

// Assets

void AssetService::LoadAsset(std::string assetbundlename, std::string assetname, ObjectCallback compfunc, bool async) {
    // Passes no type, so an asset of any type is accepted, from the pool as well as from a bundle.
    // The last argument selects the shorter failure message.
    StartAssetLoad(std::move(assetbundlename), std::move(assetname), nullptr, std::move(compfunc), async, false, false);
}

void AssetService::LoadSpriteAsset(std::string assetbundlename, std::string assetname,
                                   Engine::Delegate<void(Engine::Sprite*)> compfunc, bool async, bool isLanguage) {
    // Giving the type makes StartAssetLoad and YieldLoadAsset test the object before the callback
    // is reached, so an asset of another type is not passed on as a sprite. The texture and
    // material loads work the same way.
    StartAssetLoad(std::move(assetbundlename), std::move(assetname), &Engine::TypeOf<Engine::Sprite>(), Typed(compfunc),
                   async, isLanguage);
}

void AssetService::LoadTextureAsset(std::string assetbundlename, std::string assetname,
                                    Engine::Delegate<void(Engine::Texture*)> compfunc, bool async, bool isLanguage) {
    StartAssetLoad(std::move(assetbundlename), std::move(assetname), &Engine::TypeOf<Engine::Texture>(),
                   Typed(compfunc), async, isLanguage);
}

void AssetService::LoadMaterialAsset(std::string assetbundlename, std::string assetname,
                                     Engine::Delegate<void(Engine::Material*)> compfunc, bool async) {
    StartAssetLoad(std::move(assetbundlename), std::move(assetname), &Engine::TypeOf<Engine::Material>(),
                   Typed(compfunc), async, false);
}

// Common entry for single assets: it answers from the pool if it can and otherwise starts a
// routine. A handle comes back only in the second case. Null means that a name was empty or that
// the pool settled the request, so it is no sign of failure by itself.
Engine::Ref<Engine::RoutineHandle> AssetService::StartAssetLoad(std::string assetbundlename, std::string assetname,
                                                                const Engine::Type* type, ObjectCallback compfunc,
                                                                bool async, bool isLanguage, bool typed) {
    if (assetbundlename.empty() || assetname.empty()) return nullptr;
    // The pool and the bundle manager both receive lower-case names. "UI/Icons" and "ui/icons"
    // therefore share one pool entry and one load.
    assetbundlename = Engine::ToLower(assetbundlename);
    assetname = Engine::ToLower(assetname);
    GameObjectsPool& cache = *GameObjectsPool::Instance;
    if (cache.IsContainsKey(assetbundlename, assetname)) {
        Engine::NamedObject* cached = cache.GetObjFromPool(assetbundlename, assetname);
        // The key can be present while its object is gone, so the pointer is tested separately. An
        // object of another type than the one asked for ends the request here, with neither a
        // callback nor a load.
        if (cached) {
            // A hit answers at once, with no routine and no bundle reference.
            if (type && !Engine::TypeOf(*cached).IsA(*type)) return nullptr;
            compfunc(cached);
            return nullptr;
        }
        // Its bundle was closed with its objects: the entry is stale, and the asset is loaded again.
        cache.ClearSigleDicObjectPool(assetbundlename, assetname);
    }
    return StartRoutine(YieldLoadAsset(std::move(assetbundlename), std::move(assetname), type, std::move(compfunc),
                                       async, isLanguage, typed));
}

// The strings and the callback are taken by value so that they live in the routine itself. A
// reference to the caller's arguments would dangle after the first wait.
Routine AssetService::YieldLoadAsset(std::string bundle, std::string asset, const Engine::Type* type,
                                     ObjectCallback compfunc, bool async, bool isLanguage, bool typed) {
    const Engine::Ref<AssetBundles::AssetBundleLoadAssetOperationFull> operation =
        AssetBundleManager::LoadAsset(bundle, asset, type, async, isLanguage);
    co_await Engine::Ref<Engine::Waitable>(operation);
    // Held in a Ref while the object is checked, pooled and passed to the callback.
    const Engine::Ref<Engine::NamedObject> loaded = operation->GetAsset();
    // Given back whatever the callback does, even when it throws.
    ReleaseLater(operation->references, ReleaseDelay);
    // A missing asset and one of the wrong type are treated alike: each is logged, and the
    // callback is not called. Without a type, any loaded asset passes.
    if (loaded && (!type || Engine::TypeOf(*loaded).IsA(*type))) {
        // Pooled before the callback runs, so a callback that asks for the same asset again is
        // answered from the pool instead of starting a second load.
        GameObjectsPool::Instance->AddToPool(bundle, asset, *loaded);
        compfunc(loaded.Get());
    } else if (typed) {
        Log::Error("assetbundle load failed:bundle[" + bundle + "]  asset[" + asset + "]|| isLanguage=>" +
                   (isLanguage ? "True" : "False"));
    } else {
        Log::Error("assetbundle load failed:bundle[" + bundle + "]  asset[" + asset + "]");
    }
    co_await Engine::NextFrame();
}

void AssetService::LoadAllAssets(std::string assetbundlename, ObjectsCallback compfunc, bool async) {
    // The names are put in lower case as for single assets, but the pool is neither asked nor
    // filled; each call goes to the bundle manager.
    StartRoutine(YieldLoadAllAssets(Engine::ToLower(assetbundlename), nullptr, std::move(compfunc), async));
}

void AssetService::StartAllAssetsLoad(std::string assetbundlename, const Engine::Type* type, ObjectsCallback compfunc,
                                      bool async) {
    StartRoutine(YieldLoadAllAssets(Engine::ToLower(assetbundlename), type, std::move(compfunc), async));
}

// Loads the assets of one bundle, limited by the type if one is given. Whether a type was given
// also selects the wording of the log entries.
Routine AssetService::YieldLoadAllAssets(std::string bundle, const Engine::Type* type, ObjectsCallback compfunc,
                                         bool async) {
    const Engine::Ref<AssetBundles::AssetBundleLoadAllAssetsOperationFull> operation =
        AssetBundleManager::LoadAllAssets(bundle, type, async);
    co_await Engine::Ref<Engine::Waitable>(operation);
    // None means the load failed. An empty list is a success, and the callback receives it as it
    // is.
    std::optional<std::vector<Engine::Ref<Engine::NamedObject>>> assets = operation->GetAllAssets();
    const BundleReferences references = operation->references;
    // Scheduled before the result is examined, so that the references are given back after a
    // failed load too. They are copied into the callback, which therefore does not need the
    // operation.
    CoroutineService::WaitForSeconds(ReleaseDelay, [references, bundle, type] {
        Log::Info((type ? "LoadAllAssets unload:bundle[" : "assetbundle unlock:bundle[") + bundle + "]");
        AssetBundleManager::UnloadAssetBundle(references, true);
    });
    if (!assets) {
        Log::Error("assetbundle load failed:bundle[" + bundle + "]");
        co_return;
    }
    Log::Info((type ? "LoadAllAssets load ok:bundle[" : "assetbundle load ok:bundle[") + bundle + "]");
    compfunc(std::move(*assets));
}

void AssetService::UnloadAssetBundle(const std::string& assetBundleName, bool isUnLoadedAssetBundles) {
    // Goes by the bundle's name, whereas the loads in this class return exactly the references
    // that their operation recorded.
    AssetBundleManager::UnloadAssetBundle(assetBundleName, isUnLoadedAssetBundles);
}

// Scenes

void AssetService::LoadScene(std::string sceneAssetBundle, std::string levelName, bool isAsync, bool isAddtive,
                             Engine::Action compfunc) {
    // An empty name ends the call without a routine, a log entry or a callback.
    if (sceneAssetBundle.empty() || levelName.empty()) return;
    StartRoutine(
        YieldLoadScene(std::move(sceneAssetBundle), std::move(levelName), isAsync, isAddtive, std::move(compfunc)));
}

// Puts timing messages around YieldLoadLevel. Only the bundle name is put in lower case; the level
// name is passed on as given.
Routine AssetService::YieldLoadScene(std::string bundle, std::string levelName, bool isAsync, bool isAdditive,
                                     Engine::Action compfunc) {
    bundle = Engine::ToLower(bundle);
    const double start = Engine::Time::realtimeSinceStartup();
    Log::Info("+++++++++++++++++开始加载场景： " + levelName + " in " + FloatText(start) +
              " seconds+++++++++++++++++++++");
    co_await YieldLoadLevel(bundle, levelName, isAsync, isAdditive, std::move(compfunc));
    Log::Info("+++++++++++++++++加载场景完成： " + levelName + " in " +
              FloatText(Engine::Time::realtimeSinceStartup() - start) + " seconds+++++++++++++++++++");
}

// Loads a level from its bundle, then schedules the callback and the return of the references. The
// start time is taken anew here and used only for the log.
Routine AssetService::YieldLoadLevel(std::string bundle, std::string levelName, bool isAsync, bool isAdditive,
                                     Engine::Action compfunc) {
    const double start = Engine::Time::realtimeSinceStartup();
    Engine::Ref<AssetBundles::AssetBundleLoadLevelOperation> operation;
    if (isAsync) {
        Log::Info("异步加载场景开始： " + levelName + " in " + FloatText(start) + " seconds");
        operation = AssetBundleManager::LoadLevelAsync(bundle, levelName, isAdditive);
        Log::Info("异步加载场景： AssetBundles.AssetBundleLoadLevelOperation seconds");
    } else {
        Log::Info("同步加载场景开始： " + levelName + " in " + FloatText(start) + " seconds");
        operation = AssetBundleManager::LoadLevelSync(bundle, levelName, isAdditive);
    }
    co_await Engine::Ref<Engine::Waitable>(operation);
    // The callback is set for one frame after the load and the return of the references for two.
    // The callback thus runs while the scene's bundle references are still held; a shorter second
    // delay would lose that.
    CoroutineService::WaitForFrames(1, compfunc);
    const BundleReferences references = operation->references;
    CoroutineService::WaitForFrames(2, [references] { AssetBundleManager::UnloadAssetBundle(references, true); });
    if (isAsync)
        Log::Info("异步加载场景完毕： " + levelName + " in " + FloatText(Engine::Time::realtimeSinceStartup() - start) +
                  " seconds");
}

// For scenes loaded by name without a bundle. No references are taken, so there are none to give
// back.
void AssetService::LoadSceneInternal(std::string sceneName, bool async, bool additive, Engine::Action callback) {
    StartRoutine(YieldLoadSceneInternal(std::move(sceneName), async, additive, std::move(callback)));
}

Routine AssetService::YieldLoadSceneInternal(std::string sceneName, bool async, bool additive,
                                             Engine::Action callback) {
    const Engine::LoadSceneMode mode = additive ? Engine::LoadSceneMode::Additive : Engine::LoadSceneMode::Single;
    // Only the asynchronous load suspends the routine. After the synchronous one the callback
    // follows directly.
    if (async)
        co_await Engine::SceneLoader::LoadAsync(sceneName, mode);
    else
        Engine::SceneLoader::Load(sceneName, mode);
    callback();
}

void AssetService::UnloadScene(std::string sceneName, Engine::UnloadSceneOptions op, Engine::Action callback) {
    StartRoutine(YieldUnloadScene(std::move(sceneName), op, std::move(callback)));
}

void AssetService::UnloadScene(std::string sceneName, Engine::Action callback) {
    // Forwards with no options set, so both overloads share one routine.
    UnloadScene(std::move(sceneName), Engine::UnloadSceneOptions::None, std::move(callback));
}

Routine AssetService::YieldUnloadScene(std::string sceneName, Engine::UnloadSceneOptions op, Engine::Action callback) {
    co_await Engine::SceneLoader::UnloadAsync(sceneName, op);
    // Without a callback the routine ends here, and the Lua collection below is skipped as well.
    if (!callback) co_return;
    Engine::LuaVm::CollectGarbage();
    callback();
}

// Clearing

void AssetService::ClearAllAssets(Engine::Action complete) {
    // The pool is emptied before the clearing routine starts, and this is the only difference from
    // ClearUnusedAssets, which leaves pooled assets available to later requests.
    GameObjectsPool::Instance->ClearObjectsPool();
    StartRoutine(YieldClear(std::move(complete)));
}

void AssetService::ClearUnusedAssets(Engine::Action complete) { StartRoutine(YieldClear(std::move(complete))); }

// Shared end of both clearing calls. It waits until the engine has unloaded unused assets,
// collects Lua garbage, waits another tenth of a second and only then reports completion.
Routine AssetService::YieldClear(Engine::Action complete) {
    co_await Engine::Resources::UnloadUnusedAssets();
    Engine::LuaVm::CollectGarbage();
    co_await Engine::Seconds(0.1);
    complete();
}

// Reads the version again and drops the manifest, whose file name depends on that version. The
// hash table is not touched; AfterHotFix is the call that rebuilds it.
void AssetService::Restart() {
    LoadVersion();
    AssetBundleManager::m_AssetBundleManifest.clear();
}

// Moves the service to newly downloaded content: pending work is stopped, the old tables and
// bundles are dropped, assets are cleared, and version and table are read afresh. Until the last
// step the hash table is empty, so a lookup of an ordinary bundle in between finds nothing and
// logs an error.
void AssetService::AfterHotFix(Engine::Action complete) {
    AssetBundleManager::ClearInprogressOperations();
    // Must come before ClearAllAssets, which starts a routine of its own. Stopping the routines
    // after it would end that one too, and the reload below would not take place.
    StopAllRoutines();
    // Old entries have to go, because LoadBundleInformation does not overwrite a name that is
    // already there.
    _inAppBundle2HashDict.clear();
    AssetBundleManager::ClearAssetBundleInstances(true);
    AssetBundleManager::ClearAllAssetBundleList();
    // The old version's files must not open after the reset, nor its dependency lists count the new references.
    AssetBundleManager::ClearDownloadingAssetBundles();
    AssetBundleManager::ClearDependencies();
    // The reload waits for the end of clearing. As in Init, the version is read before the table;
    // complete is handed on to LoadBundleInformation, so it runs only once the new table is
    // filled.
    ClearAllAssets(Engine::Action(this, [this, complete] {
        AssetBundleManager::m_AssetBundleManifest.clear();
        LoadVersion();
        LoadBundleInformation(complete);
    }));
}

}  // namespace XFramework::Service
