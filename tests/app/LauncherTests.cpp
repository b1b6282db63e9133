#include "app/Launcher.h"

#include "app/App.h"
#include "diagnostics/Loger.h"
#include "engine/animation/Animator.h"
#include "engine/assets/Resources.h"
#include "engine/base/Application.h"
#include "engine/base/Screen.h"
#include "engine/base/Time.h"
#include "engine/world/SceneObject.h"
#include "lua/LuaManager.h"
#include "support/Testing.h"

using Engine::LogType;
using LuaFramework::LuaManager;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using XFramework::App;
using XFramework::Launcher;

namespace {

/// The first scene's launcher, with its loading indicator, as the content sets them up.
struct FirstScene {
    FirstScene() {
        launcher.loading = &loading;
        loading.SetActive(false);
    }

    Engine::SceneObject& object = Engine::SceneObject::Create("Launch");
    Engine::Animator& animator = object.AddComponent<Engine::Animator>();
    Launcher& launcher = object.AddComponent<Launcher>();
    Engine::SceneObject& loading = Engine::SceneObject::Create("Loading");
};

/// The launcher's first frame. No script key is packaged here, so the host may say that it can load no script.
void StepFirstFrame() {
    Testing::StepFrames(1, 0.05);
    Testing::TakeErrors();
}

/// Steps frames of 0.05 s until `reached`, and gives the time that it took.
template <class Reached>
double SecondsUntil(Reached reached) {
    const double start = Engine::Time::time();
    for (int frame = 0; frame < 400 && !reached(); ++frame) Testing::StepFrames(1, 0.05);
    return Engine::Time::time() - start;
}

struct Splash {
    std::optional<std::string> version;
    double beforeStartup;
    double whole;
    bool animated;
};

class LauncherSplash : public testing::TestWithParam<Splash> {};

TEST_P(LauncherSplash, HoldsTheServicesBackAndLastsAsLongAsTheChannelSays) {
    const Splash& splash = GetParam();
    Engine::Resources::Mount(splash.version ? Engine::ContentFiles{{"Version.txt", *splash.version}}
                                            : Engine::ContentFiles{});
    FirstScene scene;
    StepFirstFrame();
    // The host comes first, in the first frame; the services wait for the splash.
    ASSERT_NE(LuaManager::instance(), nullptr);
    EXPECT_EQ(App::inst(), nullptr);
    // The animator has no states here, and so it names the one that it was asked to play.
    const std::vector<std::string> warnings = Testing::TakeLog(LogType::Warning);
    if (splash.animated)
        EXPECT_THAT(warnings, ElementsAre(HasSubstr("Splash")));
    else
        EXPECT_THAT(warnings, IsEmpty());

    const double startup = SecondsUntil([] { return App::inst() != nullptr; });
    EXPECT_NEAR(startup, splash.beforeStartup, 0.051);
    EXPECT_FALSE(scene.loading.activeSelf());
    EXPECT_FALSE(LuaManager::instance()->launchAniFinished);

    const double rest = SecondsUntil([&] { return scene.loading.activeSelf(); });
    EXPECT_NEAR(startup + rest, splash.whole, 0.11);
    EXPECT_TRUE(LuaManager::instance()->launchAniFinished);
}

INSTANTIATE_TEST_SUITE_P(Channels, LauncherSplash,
                         testing::Values(Splash{std::nullopt, 2.5, 6.0, true}, Splash{"1.203.0.1", 2.5, 6.0, true},
                                         Splash{"1.200.0.1", 1.9, 3.0, false}));

TEST(Launcher, AppliesTheDeviceSettingsOfItsFields) {
    FirstScene scene;
    scene.launcher.RunInBackground = false;
    scene.launcher.targetFrameRate = 30;
    scene.launcher.LogEnabled = false;
    Engine::Log::SetEnabled(false);
    XFramework::Loger::logEnabled = true;
    StepFirstFrame();

    EXPECT_EQ(Engine::Screen::sleepTimeout, Engine::Screen::NeverSleep);
    EXPECT_FALSE(Engine::Application::runInBackground);
    EXPECT_EQ(Engine::Application::targetFrameRate, 30);
    EXPECT_FALSE(XFramework::Loger::logEnabled);
    // With logging off the filter lets errors alone through, and the switch is left as it was.
    EXPECT_EQ(Engine::Log::filter(), LogType::Error);
    EXPECT_FALSE(Engine::Log::enabled());
}

TEST(Launcher, WithLoggingOnSwitchesTheLogOnAndLeavesItsFilter) {
    FirstScene scene;
    Engine::Log::SetEnabled(false);
    Engine::Log::SetFilter(LogType::Warning);
    StepFirstFrame();
    EXPECT_TRUE(Engine::Log::enabled());
    EXPECT_EQ(Engine::Log::filter(), LogType::Warning);
    EXPECT_TRUE(XFramework::Loger::logEnabled);
    EXPECT_TRUE(Engine::Application::runInBackground);
    EXPECT_EQ(Engine::Application::targetFrameRate, 60);
}

}  // namespace
