/*
 * Times a thousand loads that the asset cache can answer against a thousand plain look-ups in a
 * nested hash map. The first call builds a small package in a scratch folder, starts the service
 * on it and puts one text asset into the pool; later calls reuse all of that. Snapshots taken
 * before the loads are subtracted afterwards, so the counters show what the hits cost in objects,
 * bundle references and allocations.
 */
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unordered_map>

#include "content/AssetBundleManager.h"
#include "content/AssetService.h"
#include "content/GameObjectsPool.h"
#include "content/RegisterTypes.h"
#include "core/CoroutineService.h"
#include "core/RegisterTypes.h"
#include "engine/assets/AssetBundle.h"
#include "engine/assets/Package.h"
#include "engine/assets/RegisterTypes.h"
#include "engine/assets/TextAsset.h"
#include "engine/base/Application.h"
#include "engine/base/Files.h"
#include "support/Bench.h"
#include "util/RegisterTypes.h"

namespace {

using AssetBundles::AssetBundleManager;
using XFramework::Service::AssetService;
using XFramework::Service::GameObjectsPool;

constexpr int Hits = 1000;

/// A package with one bundle in its table, and the asset service started on it.
void StartService() {
    std::string folder = std::filesystem::temp_directory_path() / "xframework-bench-XXXXXX";
    // mkdtemp overwrites the six X's in place, so the paths below must be derived from the string
    // only after this call.
    if (!mkdtemp(folder.data())) std::abort();
    Engine::Application::persistentDataPath = folder + "/data";
    const std::string bundle = Engine::AssetBundle::Build("ui", {{"Help.txt", "help"}});
    const std::string table = R"({"BundleInfoList": [{"BundleName": "ui", "HashCode": "ui", "ResType": 0}]})";
    Engine::WriteFile(folder + "/game.package",
                      Engine::Package::Build(
                          {{"Version.txt", "1.202.3.0"}, {"ShowVersion.txt", "1.0"}, {"InAppBundleInfoSet.txt", table}},
                          {}, {{"Bundles/ui", bundle}}));
    Engine::Package::Open(folder + "/game.package");
    XFramework::Service::CoroutineService::Init();
    AssetService::Init(nullptr);
}

int BundleReferences() {
    // Adds the downloads under way to the references held on loaded bundles: one download and two
    // bundles held once and three times give 1 + 1 + 3 = 5. Only the difference between two calls
    // is reported.
    int count = static_cast<int>(AssetBundleManager::m_DownloadingWWWs.size());
    for (const auto& [name, entry] : AssetBundleManager::m_LoadedAssetBundles) count += entry.m_ReferencedCount;
    return count;
}

/// A hit in the loaded-asset cache answers inside the call: it makes no routine and takes no bundle reference.
void CacheHit(benchmark::State& state) {
    // Kept for the process, as the cache would keep it.
    static Engine::Immortal<Engine::Ref<Engine::TextAsset>> asset([] {
        // The service starts before the pool is touched. A static initialiser runs once, however
        // often the benchmark library calls this function to settle its iteration count.
        StartService();
        Engine::Ref<Engine::TextAsset> cached = Engine::New<Engine::TextAsset>("help");
        GameObjectsPool::Instance->AddToPool("ui", "help", *cached);
        return cached;
    }());
    AssetService& service = *AssetService::instance();
    int answered = 0;
    const AssetService::ObjectCallback callback = [&answered](Engine::NamedObject*) { ++answered; };

    std::unordered_map<std::string, std::unordered_map<std::string, Engine::Ref<Engine::NamedObject>>> plain;
    plain["ui"]["help"] = *asset;
    int found = 0;

    // Taken after the callback and the yardstick's map are built, so that their own allocations
    // stay out of the counts.
    const size_t objectsBefore = Engine::Object::Population();
    const int referencesBefore = BundleReferences();
    const size_t allocationsBefore = Bench::Allocations();
    // One load outside the timed rounds gives the allocations of a single hit. It counts as an
    // answer too: with every load answered, five rounds report 1 + 5 * 1000 = 5001.
    service.LoadAsset("UI", "Help", callback, true);
    const size_t allocationsOfOneHit = Bench::Allocations() - allocationsBefore;
    Bench::Compare(
        state,
        [&] {
            for (int i = 0; i < Hits; ++i) service.LoadAsset("UI", "Help", callback, true);
        },
        [&] {
            for (int i = 0; i < Hits; ++i) {
                const auto bundle = plain.find("ui");
                if (bundle == plain.end()) continue;
                const auto item = bundle->second.find("help");
                if (item != bundle->second.end() && item->second) ++found;
            }
        });
    benchmark::DoNotOptimize(found);
    state.counters["hits_answered"] = answered;
    state.counters["objects_made"] = static_cast<double>(Engine::Object::Population() - objectsBefore);
    state.counters["bundle_references_taken"] = BundleReferences() - referencesBefore;
    state.counters["allocations_per_hit"] = static_cast<double>(allocationsOfOneHit);
}

BENCHMARK(CacheHit)->Unit(benchmark::kMicrosecond);

}  // namespace

void Bench::RegisterTypes() {
    Engine::RegisterAssetTypes();
    XFramework::RegisterCoreTypes();
    XFramework::RegisterUtilTypes();
    XFramework::RegisterContentTypes();
}
