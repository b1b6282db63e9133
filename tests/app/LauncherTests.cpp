#include <algorithm>

#include "app/Launcher.h"
#include "content/ImageGroups.h"

#include "app/App.h"
#include "diagnostics/GUIConsole.h"
#include "diagnostics/Loger.h"
#include "engine/animation/Animator.h"
#include "engine/assets/Resources.h"
#include "engine/base/Application.h"
#include "engine/base/Screen.h"
#include "engine/base/Time.h"
#include "engine/world/SceneObject.h"
#include "engine/world/Scenes.h"
#include "lua/LuaManager.h"
#include "lua/ShellContent.h"
#include "sdk/AdMgr.h"
#include "sdk/ChannelBridges.h"
#include "sdk/SDKPlatform.h"
#include "sdk/WebView.h"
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

/// The launcher's first frame. Nothing is packaged here, so the host may say that it can load no script.
void StepFirstFrame() {
    Testing::StepFrames(1, 0.05);
    Testing::TakeErrors();
}

/// Steps frames, with short real pauses for the workers that read bundles, until `reached`; gives the time that it
/// took.
double SecondsUntil(const Engine::Delegate<bool()>& reached, double frame = 0.02) {
    const double start = Engine::Time::time();
    EXPECT_TRUE(Testing::StepUntil(reached, frame));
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
    std::vector<std::string> warnings = Testing::TakeLog(LogType::Warning);
    // Besides the one of the channel's SDK manager, which no host application carries here.
    std::erase(warnings, "Java 检查该类是否存在 :: com.thirdparty.ThirdPartyMgr");
    if (splash.animated)
        EXPECT_THAT(warnings, ElementsAre(HasSubstr("Splash")));
    else
        EXPECT_THAT(warnings, IsEmpty());

    const double startup = SecondsUntil([] { return App::inst() != nullptr; });
    EXPECT_NEAR(startup, splash.beforeStartup, 0.021);
    EXPECT_FALSE(scene.loading.activeSelf());
    EXPECT_FALSE(LuaManager::instance()->launchAniFinished);

    const double rest = SecondsUntil([&] { return scene.loading.activeSelf(); });
    EXPECT_NEAR(startup + rest, splash.whole, 0.041);
    EXPECT_TRUE(LuaManager::instance()->launchAniFinished);
    // Without a bundle-hash table the content never calls back, and Lua never starts; the splash ends all the same.
    EXPECT_THAT(Testing::TakeErrors(), testing::Contains("Can't found BundleHash"));
}

INSTANTIATE_TEST_SUITE_P(Channels, LauncherSplash,
                         testing::Values(Splash{std::nullopt, 2.5, 6.0, true}, Splash{"1.203.0.1", 2.5, 6.0, true},
                                         Splash{"1.200.0.1", 1.9, 3.0, false}));

struct Ready {
    double after;
    bool beforeSplashEnds;
};

class LauncherBoot : public testing::TestWithParam<Ready> {};

TEST_P(LauncherBoot, RunsLuasMainScriptAndGoesWhenLuaIsReady) {
    // The main script reports ready a while after it has run.
    Testing::ShellContent content;
    content.Package(content.Signed({{"Basic/Main", fmt::format(R"(
        function OnUpdate() end
        XFramework.Service.ScheduleService.Time(nil, {}, false, function()
            LuaFramework.LuaManager.instance:OnLuaInited()
        end))",
                                                               GetParam().after)}}));
    FirstScene scene;
    const Engine::Ref<Launcher> launcher = &scene.launcher;
    const double startup = SecondsUntil([] { return App::inst() != nullptr; });
    // Short frames, so that a slow worker costs the splash next to nothing.
    (void)SecondsUntil([] { return !LuaManager::instance()->Disposed(); }, 0.001);
    const double ready = SecondsUntil([&] { return !launcher; });
    EXPECT_NEAR(ready, GetParam().after, 0.041);
    Testing::StepFrames(1);
    EXPECT_EQ(Engine::SceneObject::Find("Launch"), nullptr);

    // A launcher gone before the splash ends leaves the splash's end undone.
    Testing::StepFrames(200, 0.05);
    EXPECT_EQ(scene.loading.activeSelf(), !GetParam().beforeSplashEnds);
    EXPECT_EQ(LuaManager::instance()->launchAniFinished, !GetParam().beforeSplashEnds);
    EXPECT_NEAR(startup, 2.5, 0.041);
    // No host application runs here, so every bridge has found its host class missing.
    EXPECT_THAT(Testing::TakeErrors(), testing::Contains("Java 检查该类是否存在 :: com.RaVezedara.BridgeMgr"));
}

INSTANTIATE_TEST_SUITE_P(Delays, LauncherBoot, testing::Values(Ready{1, true}, Ready{5, false}));

struct ChannelStart {
    std::string version;
    std::vector<std::string> bridges;
    /// The lines of the start, in order, with no host application: each bridge says that its class is missing.
    std::vector<std::string> lines;
};

class LauncherBridges : public testing::TestWithParam<ChannelStart> {};

TEST_P(LauncherBridges, StartTheChannelsOwnBridgesInTheFirstFrame) {
    const ChannelStart& start = GetParam();
    Engine::Resources::Mount(Engine::ContentFiles{{"Version.txt", start.version}});
    FirstScene scene;
    Testing::StepFrames(1, 0.05);

    // The kept objects stand in the order in which they were made.
    std::vector<std::string> bridges;
    for (const Engine::SceneObject* object : Engine::Scenes::kept().roots()) bridges.push_back(object->name());
    EXPECT_EQ(bridges, start.bridges);
    EXPECT_NE(SDKS::SDKPlatform::instance(), nullptr);
    EXPECT_TRUE(UWebView::WebView::instance);
    EXPECT_TRUE(SDKS::AdMgr::AdPlatform);

    std::vector<std::string> lines;
    for (const std::string& line : Testing::TakeLog())
        if (std::ranges::find(start.lines, line) != start.lines.end()) lines.push_back(line);
    EXPECT_EQ(lines, start.lines);
}

const std::string Missing = "Java 检查该类是否存在 :: ";

INSTANTIATE_TEST_SUITE_P(
    Channels, LauncherBridges,
    testing::Values(
        ChannelStart{"1.202.0.1",
                     {"LuaManager", "SDKPlatform", "WebView", "ThirdPartyMgr", "YDSDKMgr", "AdMgr"},
                     {Missing + "com.RaVezedara.BridgeMgr", Missing + "com.thirdparty.ThirdPartyMgr",
                      "=============国内 SDK 初始化 202", "YDSDKMgr ==>Init :: 找不到 :: com.thirdparty.YDSDKMgr",
                      "AdGroMore Init", "AdGroMore AdBase ==>Init :: 找不到 :: com.thirdparty.adchannel.AdChannelMgr"}},
        ChannelStart{"1.200.0.1",
                     {"LuaManager", "SDKPlatform", "WebView", "ThirdPartyMgr", "FaceBookMgr", "GoogleMgr",
                      "AppsFlyerMgr", "AdMgr"},
                     {Missing + "com.RaVezedara.BridgeMgr", Missing + "com.thirdparty.ThirdPartyMgr",
                      "=============海外 SDK 初始化 200", "FaceBookMgr ==海外SDK 国内渠道请忽略此错误===>Init:",
                      "GoogleMgr ==海外SDK 国内渠道请忽略此错误===>Init:",
                      "AppsFlyerMgr ==海外SDK 国内渠道请忽略此错误===>Init:",
                      "AdGroMore AdBase ==>Init :: 找不到 :: com.thirdparty.AppLovinMgr"}},
        ChannelStart{"1.999.0.1",
                     {"LuaManager", "SDKPlatform", "WebView", "ThirdPartyMgr", "QuickMgr", "AdMgr"},
                     {Missing + "com.RaVezedara.BridgeMgr", Missing + "com.thirdparty.ThirdPartyMgr",
                      "=============国内 SDK Quick 初始化 999", Missing + "com.RaVezedara.MyQuickMgr", "AdGroMore Init",
                      "AdGroMore AdBase ==>Init :: 找不到 :: com.thirdparty.adchannel.AdChannelMgr"}}));

TEST(Launcher, EndsTheSplashAlsoWhenAScriptHasDestroyedTheHost) {
    FirstScene scene;
    StepFirstFrame();
    LuaManager::Dotring("Engine.Destroy(LuaFramework.LuaManager.instance)");
    Testing::StepFrames(1);
    ASSERT_EQ(LuaManager::instance(), nullptr);
    (void)SecondsUntil([&] { return scene.loading.activeSelf(); }, 0.05);
    // Nothing is packaged here, so the services say that they found no versions.
    EXPECT_THAT(Testing::TakeErrors(), testing::Contains("Can't found BundleHash"));
}

TEST(Launcher, AppliesTheDeviceSettingsOfItsFields) {
    FirstScene scene;
    scene.launcher.RunInBackground = false;
    scene.launcher.targetFrameRate = 30;
    scene.launcher.LogEnabled = false;
    scene.launcher.ConsoleEnabled = false;
    Engine::Log::SetEnabled(false);
    XFramework::Loger::logEnabled = true;
    StepFirstFrame();

    EXPECT_EQ(Engine::Screen::sleepTimeout, Engine::Screen::NeverSleep);
    EXPECT_FALSE(Engine::Application::runInBackground);
    EXPECT_EQ(Engine::Application::targetFrameRate, 30);
    EXPECT_FALSE(XFramework::GUIConsole::guiEnabled);
    EXPECT_NE(XFramework::UI::ImageGroupsManager::Instance(), nullptr);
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
