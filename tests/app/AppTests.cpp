/*
 * Starts the whole app once from a small package built in a scratch folder and checks the kept
 * root objects, in order, at three moments: during the start-up callback, after start-up and after
 * a scene change. The state is global, so the checks of the time before start-up must come first.
 */
#include "app/App.h"

#include <optional>

#include "core/ScheduleService.h"
#include "engine/assets/Package.h"
#include "engine/base/Files.h"
#include "engine/world/SceneObject.h"
#include "engine/world/Scenes.h"
#include "support/Testing.h"

using namespace Engine;
using testing::ElementsAre;
using testing::Optional;
using XFramework::App;
using XFramework::Service::ScheduleService;

namespace {

std::vector<std::string> KeptNames() {
    std::vector<std::string> names;
    for (const SceneObject* root : Scenes::kept().roots()) names.push_back(root->name());
    return names;
}

/// A package with the versions and a bundle-hash table, which the asset service reads as it starts.
void OpenPackage() {
    // The package must be open before `App::Startup`, which brings up the asset service that reads
    // it.
    const std::string path = Testing::ScratchFolder() + "/game.package";
    WriteFile(path, Package::Build({{"Version.txt", "1.202.3.0"},
                                    {"ShowVersion.txt", "1.0"},
                                    {"InAppBundleInfoSet.txt", R"({"BundleInfoList": []})"}},
                                   {}, {}));
    Package::Open(path);
}

// `ElementsAre` compares order and count as well, so an additional, missing or moved kept object
// fails the test.
const auto Services =
    ElementsAre("App", "CoroutineService", "PoolService", "HttpService", "DownloadService", "ZipService",
                "AssetService", "BundleObjectPool", "AssetBundleManager", "WebSocketService");

TEST(App, StartupMakesTheAppObjectFirstKeptAcrossScenesAndSteppingTheSchedules) {
    EXPECT_EQ(App::inst(), nullptr);
    EXPECT_FALSE(ScheduleService::active);
    EXPECT_THROW(ScheduleService::Time(nullptr, 0, false, nullptr), Error);

    OpenPackage();
    // Stays empty if the callback never runs, which the `Optional` matcher then reports as a
    // failure.
    std::optional<std::vector<std::string>> keptAtCallBack;
    App::Startup([&] { keptAtCallBack = KeptNames(); });
    // The hand-over to scripts comes while the asset service starts: before the WebSocket service has its object.
    EXPECT_THAT(keptAtCallBack,
                Optional(ElementsAre("App", "CoroutineService", "PoolService", "HttpService", "DownloadService",
                                     "ZipService", "AssetService", "BundleObjectPool", "AssetBundleManager")));
    EXPECT_THAT(KeptNames(), Services);
    EXPECT_EQ(SceneObject::Find("App")->GetComponent<App>(), App::inst());

    int fired = 0;
    ScheduleService::Loop(nullptr, 1, 0, false, false, [&](auto&) { ++fired; });
    // The loop is registered before this change and counted after it, so three calls in three
    // frames also show that the schedule outlives the scene.
    Scenes::Open("Next", {}, LoadSceneMode::Single);
    Testing::StepFrames(3, 1);
    EXPECT_EQ(fired, 3);
    EXPECT_THAT(KeptNames(), Services);
}

}  // namespace
