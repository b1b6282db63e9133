/*
 * Opens bundle files, counts the references to them and closes them again, with all state in
 * static tables shared by every caller. A load first takes its references, which starts the files
 * that are not yet open, and then queues an operation. Once a frame the pump moves finished files
 * from the pending table to the open one, steps the queued operations and counts down the delayed
 * closings. A bundle normally goes from pending to open to delayed, and back to open when it is
 * asked for again in time. Each opening of a file has its own number, so that a reference taken on
 * one opening cannot be given back against a later one.
 */
#include "content/AssetBundleManager.h"

#include <algorithm>

#include "core/Platform.h"
#include "engine/assets/AssetBundle.h"
#include "engine/assets/AssetBundleManifest.h"
#include "engine/base/Files.h"
#include "engine/base/Log.h"
#include "engine/base/Time.h"
#include "engine/world/SceneObject.h"
#include "util/FileUtils.h"

namespace AssetBundles {
namespace {

// Kept as a string_view, which is why Log makes a std::string of it before it appends the text.
constexpr std::string_view Prefix = "[AssetBundleManager] ";

std::string InvalidText(const std::string& assetBundleName) {
    return fmt::format("{} is not a valid asset bundle.", assetBundleName);
}

/// Queues an operation with the references taken for it. One whose bundle was not started ends at once with an error.
template <class Operation>
Engine::Ref<Operation> Queue(Engine::Ref<Operation> operation, BundleReferences references, std::string_view what,
                             const std::string& assetBundleName) {
    // The failed operation is still queued and returned, so the caller gets an object that carries
    // the error instead of null. Dependencies cannot be held here: LoadAssetBundle takes them only
    // after the bundle itself.
    if (!references.bundle) operation->Fail(fmt::format("The {} {} was not started", what, assetBundleName));
    operation->references = std::move(references);
    AssetBundleManager::m_InProgressOperations.emplace_back(operation);
    return operation;
}

/// Closes every live instance with its objects, and says which are gone already.
void UnloadInstances(const std::string& assetBundleName,
                     const std::vector<Engine::Ref<Engine::AssetBundle>>& instances) {
    for (const Engine::Ref<Engine::AssetBundle>& instance : instances) {
        if (instance)
            instance->Unload(true);
        else
            Engine::Log::Warning("assetbundle instance [" + assetBundleName + "] is null.");
    }
}

}  // namespace

void AssetBundleManager::Initialize() {
    // Set ahead of the check for the pump, so a repeated call still refreshes the URL.
    m_BaseDownloadingURL = XFramework::Platform::runtimeAssetBundlePath();
    // A second pump would step everything twice a frame.
    static Engine::Immortal<Engine::Ref<AssetBundleManager>> pump;
    if (*pump) return;
    Engine::SceneObject& object = Engine::SceneObject::Create("AssetBundleManager");
    object.KeepAcrossScenes();
    *pump = object.AddComponent<AssetBundleManager>();
}

bool AssetBundleManager::SimulateAssetBundleInEditor() { return XFramework::Platform::SimulateAssetBundleInEditor(); }

void AssetBundleManager::SetSimulateAssetBundleInEditor(bool simulate) {
    if (simulate != SimulateAssetBundleInEditor()) XFramework::Platform::SetSimulateAssetBundleInEditor(simulate);
}

// Warning has no branch of its own: it goes out as an info line, and is dropped like one while the
// mode is JustErrors.
void AssetBundleManager::Log(LogType logType, const std::string& text) {
    if (logType == LogType::Error)
        Engine::Log::Error(std::string(Prefix) + text);
    else if (m_LogMode == LogMode::All)
        Engine::Log::Info(std::string(Prefix) + text);
}

// Loading

Engine::Ref<AssetBundleLoadManifestOperation> AssetBundleManager::LoadManifest(
    const std::string& manifestAssetBundleName) {
    // Callers must expect null here: no reference is taken and nothing is queued.
    if (m_AssetBundleManifest.contains(manifestAssetBundleName)) return nullptr;
    BundleReferences references;
    // The call also fills references.dependencies for ordinary bundles. For a manifest bundle that
    // list stays empty, because its dependencies are not looked up.
    references.bundle = LoadAssetBundle(manifestAssetBundleName, true, references);
    auto operation = Engine::New<AssetBundleLoadManifestOperation>(manifestAssetBundleName,
                                                                   std::string(Engine::AssetBundleManifest::AssetName),
                                                                   &Engine::TypeOf<Engine::AssetBundleManifest>());
    return Queue(std::move(operation), std::move(references), "manifest bundle", manifestAssetBundleName);
}

Engine::Ref<AssetBundleLoadAssetOperationFull> AssetBundleManager::LoadAsset(const std::string& assetBundleName,
                                                                             const std::string& assetName,
                                                                             const Engine::Type* type, bool async,
                                                                             bool isLanguage) {
    BundleReferences references;
    // A language bundle needs no registered manifest and takes no dependencies, so its references
    // hold at most the bundle itself.
    if (isLanguage) {
        if (const std::optional<uint64_t> opening = LoadAssetLanguageBundleInternal(assetBundleName))
            references.bundle = BundleReferences::Held{assetBundleName, *opening};
    } else {
        references.bundle = LoadAssetBundle(assetBundleName, false, references);
    }
    return Queue(Engine::New<AssetBundleLoadAssetOperationFull>(assetBundleName, assetName, type, async),
                 std::move(references), "asset bundle", assetBundleName);
}

Engine::Ref<AssetBundleLoadAllAssetsOperationFull> AssetBundleManager::LoadAllAssets(const std::string& assetBundleName,
                                                                                     const Engine::Type* type,
                                                                                     bool async) {
    BundleReferences references;
    references.bundle = LoadAssetBundle(assetBundleName, false, references);
    return Queue(Engine::New<AssetBundleLoadAllAssetsOperationFull>(assetBundleName, type, async),
                 std::move(references), "asset bundle", assetBundleName);
}

Engine::Ref<AssetBundleLoadLevelOperation> AssetBundleManager::LoadLevelAsync(const std::string& assetBundleName,
                                                                              const std::string& levelName,
                                                                              bool isAdditive) {
    Log(LogType::Info, "Loading " + levelName + " from " + assetBundleName + " bundle");
    BundleReferences references;
    references.bundle = LoadAssetBundle(assetBundleName, false, references);
    // The scene is read at once when the bundle is ready, which the immediate scene load of the engine does.
    return Queue(Engine::New<AssetBundleLoadLevelOperation>(assetBundleName, levelName, isAdditive, false),
                 std::move(references), "asset bundle", assetBundleName);
}

Engine::Ref<AssetBundleLoadLevelOperation> AssetBundleManager::LoadLevelSync(const std::string& assetBundleName,
                                                                             const std::string& levelName,
                                                                             bool isAdditive) {
    // The immediate path differs only in that no routine waits a frame before its scene is read: the operation
    // loads it in the pump's step in which the bundle becomes usable.
    return LoadLevelAsync(assetBundleName, levelName, isAdditive);
}

std::optional<BundleReferences::Held> AssetBundleManager::LoadAssetBundle(const std::string& assetBundleName,
                                                                          bool isLoadingAssetBundleManifest,
                                                                          BundleReferences& references) {
    // The manifest bundle is exempt, since it has to be opened while no manifest is registered
    // yet. Any other bundle is refused, because its dependencies could not be found.
    if (!isLoadingAssetBundleManifest && m_AssetBundleManifest.empty()) {
        Engine::Log::Error("Please initialize AssetBundleManifest");
        return std::nullopt;
    }
    const std::optional<uint64_t> opening = LoadAssetBundleInternal(assetBundleName, isLoadingAssetBundleManifest);
    // Returning before LoadDependencies matters: a bundle that cannot be started leaves no counts
    // behind on its dependencies.
    if (!opening) return std::nullopt;
    if (!isLoadingAssetBundleManifest) LoadDependencies(assetBundleName, references);
    return BundleReferences::Held{assetBundleName, *opening};
}

std::optional<uint64_t> AssetBundleManager::LoadAssetBundleInternal(const std::string& assetBundleName,
                                                                    bool isLoadingAssetBundleManifest) {
    // A known bundle gets one more reference and keeps its opening number. Its path is asked for
    // only when the file really has to be opened.
    if (const std::optional<uint64_t> known = IsAssetBundleAlreadyLoad(assetBundleName)) return known;
    const std::optional<std::string> path = bundlePath(assetBundleName, isLoadingAssetBundleManifest);
    if (!path) return std::nullopt;
    return StartOpening(assetBundleName, *path);
}

// Shares the tables and the counting with ordinary bundles, so the same name asked for through
// either way meets the same entry. Only the way to the path differs.
std::optional<uint64_t> AssetBundleManager::LoadAssetLanguageBundleInternal(const std::string& assetBundleName) {
    if (const std::optional<uint64_t> known = IsAssetBundleAlreadyLoad(assetBundleName)) return known;
    // The name comes from Lua and becomes a path: it must not lead out of the downloaded folder.
    if (!Engine::IsPlainFileName(assetBundleName)) {
        Engine::Log::Error("The language bundle \"{}\" is not named by a plain file name", assetBundleName);
        return std::nullopt;
    }
    // The name is used twice, as the folder's suffix and as the file: "zh" gives "Bundles_zh/zh"
    // below the runtime bundle path.
    const std::string path =
        XFramework::Platform::runtimeAssetBundlePath() + "Bundles_" + assetBundleName + "/" + assetBundleName;
    Engine::Log::Info("userBundlePath ==>" + path);
    // A missing file is found out here, before an opening is numbered, so the load ends as not
    // started and no entry is made in m_DownloadingErrors.
    if (!XFramework::FileUtils::ExistsFile(path)) {
        Engine::Log::Info(assetBundleName + "::Bundle文件不存在");
        return std::nullopt;
    }
    return StartOpening(assetBundleName, path);
}

// More than a question: when the bundle is known, this takes a reference on it and returns the
// number of its opening. Nothing is returned, and nothing is changed, when the bundle is in none
// of the three tables. The caller then has to start the file.
std::optional<uint64_t> AssetBundleManager::IsAssetBundleAlreadyLoad(const std::string& assetBundleName) {
    if (const auto open = m_LoadedAssetBundles.find(assetBundleName); open != m_LoadedAssetBundles.end()) {
        ++open->second.m_ReferencedCount;
        return open->second.m_Opening;
    }
    if (const auto pending = m_DownloadingWWWs.find(assetBundleName); pending != m_DownloadingWWWs.end()) {
        // Loads that arrive while the file opens add up here. Three of them leave a count of 3,
        // which EnterFinishedFiles carries over to the open entry.
        ++pending->second.m_ReferencedCount;
        return pending->second.m_Opening;
    }
    if (const auto delayed = m_UnLoadedAssetBundles.find(assetBundleName); delayed != m_UnLoadedAssetBundles.end()) {
        // The file is still open: it goes back into use, and its countdown is dropped.
        const UnLoadedAssetBundle entry = delayed->second;
        // The entry was copied first, because erasing destroys it along with its hold on the
        // bundle.
        m_UnLoadedAssetBundles.erase(delayed);
        // The count restarts at 1, for the new caller alone, since the entry got onto the delayed
        // list by losing its last reference. The opening number stays, as the file was never
        // closed.
        m_LoadedAssetBundles.insert_or_assign(assetBundleName,
                                              LoadedAssetBundle(entry.m_AssetBundle, 1, entry.m_Opening));
        return entry.m_Opening;
    }
    return std::nullopt;
}

uint64_t AssetBundleManager::StartOpening(const std::string& assetBundleName, const std::string& path) {
    // Incremented before use, so the first opening is 1 and 0 is never handed out.
    const uint64_t opening = ++m_Openings;
    // The new entry starts with a count of 1, which is the reference of the load that started it.
    // Both callers have checked before that the name is in no table, so no entry is overwritten.
    m_DownloadingWWWs.insert_or_assign(assetBundleName,
                                       LoadedWWW(Engine::AssetBundle::LoadFromFileAsync(path), opening));
    return opening;
}

void AssetBundleManager::LoadDependencies(const std::string& assetBundleName, BundleReferences& references) {
    if (m_AssetBundleManifest.empty()) {
        Engine::Log::Error("Please initialize AssetBundleManifest");
        return;
    }
    std::vector<std::string> dependencies;
    // The whole list is collected before any file is started, and holds each name once. One load
    // therefore takes one reference per dependency, even when several of its bundles share it.
    GetAllDependencies(assetBundleName, dependencies, false);
    for (const std::string& dependency : dependencies) {
        // A dependency without a path is left out of the list, so nothing is given back for it
        // later. The load itself goes on.
        if (const std::optional<uint64_t> opening = LoadAssetBundleInternal(dependency, false))
            references.dependencies.push_back({dependency, *opening});
    }
}

void AssetBundleManager::GetAllDependencies(const std::string& assetBundleName, std::vector<std::string>& DepbundleList,
                                            bool isLoop) {
    // Ends the recursion on shared and circular dependencies. If A needs B and C, and B needs C,
    // the list becomes B, C, and the second visit to C returns here.
    if (std::ranges::find(DepbundleList, assetBundleName) != DepbundleList.end()) return;
    // The bundle asked for is not put on its own list at the first call; the names reached through
    // it are.
    if (isLoop) DepbundleList.push_back(assetBundleName);
    std::vector<std::string> found;
    for (const auto& [name, manifest] : m_AssetBundleManifest) {
        // SetAssetBundleManifestObject takes over a whole map as it is, so an entry may be null.
        if (!manifest) continue;
        found = manifest->GetAllDependencies(assetBundleName);
        // The first manifest with a non-empty list decides; lists of several manifests are not
        // merged.
        if (!found.empty()) break;
    }
    // A bundle without dependencies gets no record, which UnloadDependencies and
    // WaitsForDependency read as nothing to do.
    if (found.empty()) return;
    // Each bundle visited gets its own record, not just the first. An existing record is kept
    // until ClearDependencies empties the table.
    m_Dependencies.try_emplace(assetBundleName, found);
    for (const std::string& dependency : found) GetAllDependencies(dependency, DepbundleList, true);
}

// Giving back

void AssetBundleManager::UnloadAssetBundle(const std::string& assetBundleName, bool isUnLoadedAssetBundles) {
    // Works by name alone, with the recorded dependency list. The overload below goes by what one
    // load actually took, and compares opening numbers.
    UnloadAssetBundleInternal(assetBundleName, isUnLoadedAssetBundles);
    UnloadDependencies(assetBundleName);
}

void AssetBundleManager::UnloadAssetBundle(const BundleReferences& references, bool isUnLoadedAssetBundles) {
    if (references.bundle) GiveBack(*references.bundle, isUnLoadedAssetBundles);
    for (const BundleReferences::Held& dependency : references.dependencies) GiveBack(dependency, true);
}

// Gives back a reference only where the opening number still matches. If a load holds opening 4,
// and the bundle was cleared and opened again as 7, neither branch applies and the count of 7
// stays untouched. A bundle on the delayed list has no references left, so that table is not
// searched.
void AssetBundleManager::GiveBack(const BundleReferences::Held& held, bool isUnLoadedAssetBundles) {
    if (const auto pending = m_DownloadingWWWs.find(held.name);
        pending != m_DownloadingWWWs.end() && pending->second.m_Opening == held.opening) {
        // Still opening, as a dependency of a load that failed can be: once nobody wants it, it opens nothing.
        if (--pending->second.m_ReferencedCount <= 0) {
            // Abandoned before the erase, which drops this table's hold on the request.
            pending->second.m_WWW->Abandon();
            m_DownloadingWWWs.erase(pending);
        }
        return;
    }
    // A reference of this opening is given back even while a dependency opens again: it is not waiting for anything.
    if (const auto open = m_LoadedAssetBundles.find(held.name);
        open != m_LoadedAssetBundles.end() && open->second.m_Opening == held.opening)
        CloseUnreferenced(held.name, isUnLoadedAssetBundles);
}

// Only a usable bundle gives back a reference here: one with a recorded error, or with a
// dependency still opening, keeps its count.
void AssetBundleManager::UnloadAssetBundleInternal(const std::string& assetBundleName, bool isUnLoadedAssetBundles) {
    std::string error;
    if (GetLoadedAssetBundle(assetBundleName, error)) CloseUnreferenced(assetBundleName, isUnLoadedAssetBundles);
}

// The name must have an open entry, because the result of the lookup is used unchecked. Both
// callers make sure of it.
void AssetBundleManager::CloseUnreferenced(const std::string& assetBundleName, bool isUnLoadedAssetBundles) {
    const auto open = m_LoadedAssetBundles.find(assetBundleName);
    // A count of 2 becomes 1 and the bundle stays open; a count of 1 becomes 0 and it is taken out
    // of use below.
    if (--open->second.m_ReferencedCount > 0) return;
    // Copied because the erase on the next line destroys the entry, while its bundle and opening
    // number are still needed.
    const LoadedAssetBundle entry = open->second;
    m_LoadedAssetBundles.erase(open);
    if (const auto delayed = m_UnLoadedAssetBundles.find(assetBundleName); delayed != m_UnLoadedAssetBundles.end()) {
        delayed->second.m_Times = UnloadDelay;
        if (!isUnLoadedAssetBundles && entry.m_AssetBundle) entry.m_AssetBundle->Unload(true);
    } else if (isUnLoadedAssetBundles) {
        // The file stays open for UnloadDelay seconds. The opening number goes along, so that a
        // revived bundle keeps it.
        m_UnLoadedAssetBundles.insert_or_assign(assetBundleName,
                                                UnLoadedAssetBundle(entry.m_AssetBundle, UnloadDelay, entry.m_Opening));
    } else if (entry.m_AssetBundle) {
        // Closed at once and with the objects loaded from it, unlike the end of the countdown,
        // which passes false.
        entry.m_AssetBundle->Unload(true);
    }
}

void AssetBundleManager::UnloadDependencies(const std::string& assetBundleName) {
    const auto found = m_Dependencies.find(assetBundleName);
    if (found == m_Dependencies.end()) return;
    // The stored list is the whole tree, so their own dependencies need no visit.
    const std::vector<std::string> dependencies = found->second;
    // Dependencies go to the delayed list whatever was asked for the bundle itself, so a following
    // load that shares them can take them up again without reopening the files.
    for (const std::string& dependency : dependencies) UnloadAssetBundleInternal(dependency, true);
}

// Looking up

LoadedAssetBundle* AssetBundleManager::GetLoadedAssetBundle(const std::string& assetBundleName, std::string& error) {
    // A recorded failure comes before everything else. Null with a text in error means failed;
    // null with an empty error means not usable now, for instance still opening.
    if (const auto failed = m_DownloadingErrors.find(assetBundleName); failed != m_DownloadingErrors.end()) {
        error = failed->second;
        return nullptr;
    }
    error.clear();
    const auto open = m_LoadedAssetBundles.find(assetBundleName);
    if (open == m_LoadedAssetBundles.end() || WaitsForDependency(assetBundleName)) return nullptr;
    // Points into the table, so it is valid only until the entry is removed. Do not keep it across
    // calls that give back or clear bundles.
    return &open->second;
}

LoadedAssetBundle* AssetBundleManager::GetLoadedAssetBundle(const std::string& assetBundleName, std::string& error,
                                                            uint64_t opening) {
    error.clear();
    if (const auto failed = m_DownloadingErrors.find(assetBundleName); failed != m_DownloadingErrors.end()) {
        // Reports the failure only to loads that counted on that opening or an earlier one. With
        // an error from opening 3, a load that holds opening 5 gets null and an empty error, and
        // so goes on waiting.
        if (m_ErrorOpenings[assetBundleName] >= opening) error = failed->second;
        return nullptr;
    }
    const auto open = m_LoadedAssetBundles.find(assetBundleName);
    if (open == m_LoadedAssetBundles.end() || WaitsForDependency(assetBundleName)) return nullptr;
    return &open->second;
}

// Only files still opening hold a bundle back. If A needs B and C, with B open and C pending, A
// waits. Once C has left the pending table A is usable, even if C failed.
bool AssetBundleManager::WaitsForDependency(const std::string& assetBundleName) {
    const auto dependencies = m_Dependencies.find(assetBundleName);
    if (dependencies == m_Dependencies.end()) return false;
    return std::ranges::any_of(dependencies->second,
                               [](const std::string& name) { return m_DownloadingWWWs.contains(name); });
}

void AssetBundleManager::AddAssetBundleManifestObj(const std::string& manifestname,
                                                   Engine::AssetBundleManifest* manifest) {
    // Null or dead manifests are ignored without a message.
    if (manifest && manifest->IsAlive()) m_AssetBundleManifest.try_emplace(manifestname, manifest);
}

// Clearing

void AssetBundleManager::ClearAllAssetBundleList() {
    Engine::Log::Info("ClearAllAssetBundleList loaded:{} unloaded:{}", m_LoadedAssetBundles.size(),
                      m_UnLoadedAssetBundles.size());
    const auto close = [](const std::string& name, const Engine::Ref<Engine::AssetBundle>& bundle) {
        Engine::Log::Info("unloaded ab " + name);
        if (bundle) bundle->Unload(true);
    };
    // The table is emptied before the first bundle is closed, and the loop walks the old contents.
    // Whatever a closing sets off therefore finds no entry for a bundle that is about to go.
    for (const auto& [name, entry] : std::exchange(m_UnLoadedAssetBundles, {})) close(name, entry.m_AssetBundle);
    for (const auto& [name, entry] : std::exchange(m_LoadedAssetBundles, {})) close(name, entry.m_AssetBundle);
}

void AssetBundleManager::ClearDownloadingAssetBundles() {
    // References still held on these openings match nothing afterwards, so giving them back later
    // has no effect.
    for (const auto& [name, entry] : std::exchange(m_DownloadingWWWs, {})) entry.m_WWW->Abandon();
}

// With unloadAB false only the records are dropped, and the bundles in them are not closed.
void AssetBundleManager::ClearAssetBundleInstances(bool unloadAB) {
    Engine::Log::Info("ClearAssetBundleInstances {}", m_AssetBundlesInstances.size());
    for (const auto& [name, instances] : std::exchange(m_AssetBundlesInstances, {})) {
        if (unloadAB) UnloadInstances(name, instances);
    }
}

void AssetBundleManager::UnloadAssetBundleTrue(const std::string& assetBundleName) {
    const auto found = m_AssetBundlesInstances.find(assetBundleName);
    // Instances are recorded only while m_GetAssetBundleInstances is set, so a bundle opened at
    // another time is not found here.
    if (found == m_AssetBundlesInstances.end()) return;
    // Moved out so that the record is gone from the table before the first instance is closed.
    const std::vector<Engine::Ref<Engine::AssetBundle>> instances = std::move(found->second);
    m_AssetBundlesInstances.erase(found);
    UnloadInstances(assetBundleName, instances);
}

// Entries set from outside

void AssetBundleManager::AddLoadedAssetBundles(const std::string& assetBundleName, Engine::AssetBundle* bundle) {
    // An open entry wins: it gets a reference, and the bundle handed in is not looked at, not even
    // for null.
    if (const auto open = m_LoadedAssetBundles.find(assetBundleName); open != m_LoadedAssetBundles.end()) {
        ++open->second.m_ReferencedCount;
        return;
    }
    if (!bundle || !bundle->IsAlive()) return;
    int count = 1;
    uint64_t opening = 0;
    if (const auto pending = m_DownloadingWWWs.find(assetBundleName); pending != m_DownloadingWWWs.end()) {
        // The loads waiting for the file keep their claim. If two of them hold opening 5, the open
        // entry starts with a count of 2 and opening 5, and each can give its reference back as
        // usual.
        count = pending->second.m_ReferencedCount;
        opening = pending->second.m_Opening;
        // The bundle is here already, so the file still opening is given up. Left pending, it
        // would later replace this entry.
        pending->second.m_WWW->Abandon();
        m_DownloadingWWWs.erase(pending);
    } else {
        // No load is waiting, so the bundle counts as an opening of its own with a fresh number.
        opening = ++m_Openings;
    }
    m_LoadedAssetBundles.insert_or_assign(assetBundleName, LoadedAssetBundle(bundle, count, opening));
}

// Overwrites the count instead of adding to it, and closes nothing by itself. After a value of 0
// or 1 the next reference given back takes the bundle out of use.
void AssetBundleManager::AddLoadedAssetBundles(const std::string& assetBundleName, int referencedCount) {
    if (const auto open = m_LoadedAssetBundles.find(assetBundleName); open != m_LoadedAssetBundles.end())
        open->second.m_ReferencedCount = referencedCount;
    else
        Engine::Log::Error("[AddLoadedAssetBundles erro!] ");
}

void AssetBundleManager::AddLoadingAssetBundles(const std::string& assetBundleName,
                                                Engine::AssetBundleRequest* request) {
    // When the name is already opening, its own request stays and the one handed in is not used. A
    // null request matters only for a new name, where it adds nothing.
    if (const auto pending = m_DownloadingWWWs.find(assetBundleName); pending != m_DownloadingWWWs.end())
        ++pending->second.m_ReferencedCount;
    else if (request)
        m_DownloadingWWWs.insert_or_assign(assetBundleName, LoadedWWW(request, ++m_Openings));
}

// The pump

void AssetBundleManager::Update() {
    // The order counts. Files are entered first, so operations can use a bundle in the frame in
    // which it opened. The countdown comes last, so a bundle given back during the operations'
    // step already loses this frame's time: 10 seconds become 9.984 at a frame of 0.016.
    EnterFinishedFiles();
    StepOperations();
    CountDownDelayedUnloads();
}

// The two scans below remove the entries they are done with as they go: nothing that they call adds to or removes
// from the table that they walk, and so a steady frame allocates nothing here.

void AssetBundleManager::EnterFinishedFiles() {
    for (auto pending = m_DownloadingWWWs.begin(); pending != m_DownloadingWWWs.end();) {
        const auto& [name, entry] = *pending;
        if (!entry.m_WWW->isDone()) {
            ++pending;
            continue;
        }
        // A request that is done but has no bundle is a failed one.
        if (const Engine::Ref<Engine::AssetBundle>& bundle = entry.m_WWW->assetBundle()) {
            // A good file ends whatever an earlier one did wrong.
            m_DownloadingErrors.erase(name);
            m_ErrorOpenings.erase(name);
            // The references gathered while the file was opening move over with its number, so the
            // loads that hold them can still give them back.
            m_LoadedAssetBundles.insert_or_assign(name,
                                                  LoadedAssetBundle(bundle, entry.m_ReferencedCount, entry.m_Opening));
            if (m_GetAssetBundleInstances) m_AssetBundlesInstances[name].push_back(bundle);
        } else {
            // The name already has an error, so this is a repeated failure with no good file in
            // between.
            if (m_DownloadingErrors.contains(name)) Engine::Log::Warning("Valid asset bundle > " + name);
            m_DownloadingErrors.insert_or_assign(name, InvalidText(name));
            // Written together with the error text. The lookup by opening number needs both to
            // tell an old failure from a load's own.
            m_ErrorOpenings.insert_or_assign(name, entry.m_Opening);
        }
        // Has to come last, since name and entry refer into the element that is erased here. After
        // a failure the references counted on it go with it.
        pending = m_DownloadingWWWs.erase(pending);
    }
}

void AssetBundleManager::StepOperations() {
    // Walks by index and reads the size anew each round, because a step may queue further
    // operations and so move the list's storage. Those added are stepped in the same pass.
    for (size_t index = 0; index < m_InProgressOperations.size();) {
        // The list may be emptied by what an operation's step sets off.
        const Engine::Ref<AssetBundleLoadOperation> operation = m_InProgressOperations[index];
        // Starts as false, so an operation whose step does not get as far as returning a value is
        // dropped from the list.
        bool keep = false;
        Engine::Guarded([&] { keep = operation->Update(); });
        // If the slot no longer holds this operation, the list was changed under the loop. Nothing
        // is erased then, and the same index is looked at again.
        if (index >= m_InProgressOperations.size() || m_InProgressOperations[index] != operation) continue;
        // After an erase the index stays. In the list A, B, C, when A is done, B moves to index 0
        // and is stepped next.
        if (keep)
            ++index;
        else
            m_InProgressOperations.erase(m_InProgressOperations.begin() + static_cast<ptrdiff_t>(index));
    }
}

void AssetBundleManager::CountDownDelayedUnloads() {
    for (auto delayed = m_UnLoadedAssetBundles.begin(); delayed != m_UnLoadedAssetBundles.end();) {
        UnLoadedAssetBundle& entry = delayed->second;
        // Runs on game time: while deltaTime is 0, no delayed bundle comes closer to its closing.
        entry.m_Times -= Engine::Time::deltaTime();
        // A remainder below a thousandth of a second counts as expired. With frames of 0.5
        // seconds, a delay of 10 is down to 0.5 after 19 steps and ends at the 20th.
        if (entry.m_Times >= 0.001f) {
            ++delayed;
            continue;
        }
        // Closes the file but leaves the objects loaded from it alive, since something may still
        // use them after the last reference is gone.
        if (entry.m_AssetBundle) entry.m_AssetBundle->Unload(false);
        delayed = m_UnLoadedAssetBundles.erase(delayed);
    }
}

}  // namespace AssetBundles
