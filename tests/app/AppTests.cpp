#include "app/App.h"
#include "core/ScheduleService.h"
#include "engine/world/SceneObject.h"
#include "engine/world/Scenes.h"
#include "support/Testing.h"

using namespace Engine;
using testing::ElementsAre;
using XFramework::App;
using XFramework::Service::ScheduleService;

namespace {

std::vector<std::string> KeptNames() {
    std::vector<std::string> names;
    for (const SceneObject* root : Scenes::kept().roots()) names.push_back(root->name());
    return names;
}

TEST(App, StartupMakesTheAppObjectFirstKeptAcrossScenesAndSteppingTheSchedules) {
    EXPECT_EQ(App::inst(), nullptr);
    EXPECT_FALSE(ScheduleService::active);
    EXPECT_THROW(ScheduleService::Time(nullptr, 0, false, nullptr), Error);

    App::Startup(nullptr);
    EXPECT_THAT(KeptNames(), ElementsAre("App", "CoroutineService", "PoolService", "HttpService", "DownloadService"));
    EXPECT_EQ(SceneObject::Find("App")->GetComponent<App>(), App::inst());

    int fired = 0;
    ScheduleService::Loop(nullptr, 1, 0, false, false, [&](auto&) { ++fired; });
    Scenes::Open("Next", {}, LoadSceneMode::Single);
    Testing::StepFrames(3, 1);
    EXPECT_EQ(fired, 3);
    EXPECT_THAT(KeptNames(), ElementsAre("App", "CoroutineService", "PoolService", "HttpService", "DownloadService"));
}

}  // namespace
