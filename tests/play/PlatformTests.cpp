#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/base/Application.h"
#include "play/ContentTest.h"

// The platform bridges in the built player, on a real Java machine that checks every call across, with stand-ins
// for the host application's classes that write what they are asked.
namespace {

using testing::Contains;
using testing::ElementsAre;
using testing::ElementsAreArray;
using testing::HasSubstr;

class PlatformTest : public Play::ContentTest {
protected:
    void SetUp() override {
        ContentTest::SetUp();
        // For the player that the test starts: the machine checks each call, and says so on standard error.
        setenv("JAVA_TOOL_OPTIONS", "-Xcheck:jni -XX:+DisplayVMOutputToStderr", 1);
        setenv("ASAN_OPTIONS", "handle_segv=0:detect_leaks=0", 1);
    }

    /// Packs the sample with this main script, and plays it with the host's stand-ins until it quits.
    static Play::Outcome Play(const std::string& main) {
        Write("scripts/Basic/Main.lua", main);
        const Play::Outcome packed = Pack(Package());
        EXPECT_EQ(packed.status, 0) << packed.text();
        return Play::Run(PlayArguments(Package(), Data(), {"--frames", "2000", "--java", XF_PLAY_HOST_CLASSES}));
    }

    /// What the host's stand-ins were asked, in order.
    static std::vector<std::string> HostCalls(const Play::Outcome& outcome) {
        std::vector<std::string> calls;
        for (const std::string& line : outcome.lines)
            if (line.starts_with("host: ")) calls.push_back(line.substr(6));
        return calls;
    }

    /// What the stand-ins were asked once the official channel's start-up, which the sample's version names, was over.
    static std::vector<std::string> CallsAfterStart(const Play::Outcome& outcome) {
        std::vector<std::string> calls = HostCalls(outcome);
        const auto started = std::ranges::find(calls, "AdChannelMgr.init()");
        EXPECT_NE(started, calls.end()) << outcome.text();
        calls.erase(calls.begin(), started == calls.end() ? started : started + 1);
        return calls;
    }

    /// The run ended well, with the checks on, and neither they nor the log found fault.
    static void ExpectClean(const Play::Outcome& outcome) {
        EXPECT_EQ(outcome.status, 0) << outcome.text();
        EXPECT_THAT(outcome.lines, Contains(HasSubstr("Picked up JAVA_TOOL_OPTIONS: -Xcheck:jni")));
        for (const std::string& line : outcome.lines) {
            EXPECT_FALSE(line.starts_with("WARNING")) << line;
            EXPECT_THAT(line, testing::Not(HasSubstr("FATAL ERROR"))) << line;
            EXPECT_FALSE(line.starts_with("Error: ") || line.starts_with("Exception: ")) << line;
        }
    }
};

struct Channel {
    const char* version;
    std::vector<std::string> calls;
};

class PlatformChannelTest : public PlatformTest, public testing::WithParamInterface<Channel> {};

// Every stand-in is on the class path, so that a class of another branch would show itself when looked up.
TEST_P(PlatformChannelTest, EachChannelStartsExactlyItsOwnHostClassesInOrder) {
    Write("resources/Version.txt", GetParam().version);
    const Play::Outcome outcome = Play("Engine.Application.Quit(0)");
    ExpectClean(outcome);
    EXPECT_THAT(HostCalls(outcome), ElementsAreArray(GetParam().calls)) << outcome.text();
}

INSTANTIATE_TEST_SUITE_P(Channels, PlatformChannelTest,
                         testing::Values(
                             // Overseas.
                             Channel{
                                 "1.200.1.0",
                                 {"found BridgeMgr", "found ThirdPartyMgr", "ThirdPartyMgr.init()", "found FaceBookMgr",
                                  "FaceBookMgr.init()", "found GoogleMgr", "GoogleMgr.init()", "found AppsFlyerMgr",
                                  "AppsFlyerMgr.init()", "found AppLovinMgr", "AppLovinMgr.init()"}},
                             // Official.
                             Channel{"1.202.1.0",
                                     {"found BridgeMgr", "found ThirdPartyMgr", "ThirdPartyMgr.init()",
                                      "found YDSDKMgr", "found AdChannelMgr", "AdChannelMgr.init()"}},
                             // The aggregator's.
                             Channel{"1.999.1.0",
                                     {"found BridgeMgr", "found ThirdPartyMgr", "ThirdPartyMgr.init()",
                                      "found MyQuickMgr", "found AdChannelMgr", "AdChannelMgr.init()"}}));

TEST_F(PlatformTest, ACommandReachesJavaAndItsAnswerFromAnotherThreadComesBackToLuaUnchanged) {
    const Play::Outcome outcome = Play(R"(
        local cjson = require("cjson")
        local Platform = SDKS.SDKPlatform
        local sent = "中文 😀🎉 \"quoted\" \\ tab\t end"
        local answers = 0
        Platform.onIPhoneInfo = function(answer)
            answers = answers + 1
            if answers == 1 then
                print("first answer " .. (answer == sent and "unchanged" or "changed: " .. tostring(answer)))
                -- Without data the host's method takes no argument, and its null comes back as nil.
                Platform.callBridgeMgr(cjson.encode({type = "echoLater"}))
            else
                print("second answer " .. tostring(answer))
                Engine.Application.Quit(0)
            end
        end
        Platform.callBridgeMgr(cjson.encode({type = "echoLater", data = sent}))
    )");
    ExpectClean(outcome);
    EXPECT_THAT(outcome.lines, Contains("Log: first answer unchanged")) << outcome.text();
    EXPECT_THAT(outcome.lines, Contains("Log: second answer nil")) << outcome.text();
    const std::vector<std::string> calls = HostCalls(outcome);
    EXPECT_THAT(calls, Contains("echoLater(中文 😀🎉 \"quoted\" \\ tab\t end)"));
    EXPECT_THAT(calls, Contains("echoLater(null)"));
    EXPECT_EQ(std::ranges::count(outcome.lines, "Log: SDKPlatform ===>onIPhoneInfo"), 2);
}

TEST_F(PlatformTest, RestartAndroidMakesTheHostCallsInOrder) {
    const Play::Outcome outcome = Play(R"(
        SDKS.SDKPlatform.RestartAndroid()
        Engine.Application.Quit(0)
    )");
    ExpectClean(outcome);
    const std::string self = Engine::Application::identifier;
    EXPECT_THAT(CallsAfterStart(outcome),
                ElementsAre("getPackageManager()", "getLaunchIntentForPackage(" + self + ")", "setFlags(268468224)",
                            "startActivity(" + self + ")", "finish()", "myPid()", "killProcess(4242)"));
}

// The login page's settings reach the login SDK's page builder as the SDK takes them: colours parsed, lengths in
// pixels of the activity's density (2.5 here), and only what is set but for the settings that always go.
TEST_F(PlatformTest, SetUiConfigMakesTheBuildersCallsWithTheirArguments) {
    const Play::Outcome outcome = Play(R"(
        local Q = SDKS.QuickpassHandler
        Q.Init("business", 3000, true)
        local config = SDKS.QuickpassUiConfig()
        config.navTitle = "一键登录 😀"
        config.navTitleColor = "#102030"
        config.isHideLogo = true
        config.privacyState = false
        config.protocolNavTitleCm = "cm"
        config.protocolNavTitleCu = "cu"
        config.protocolNavTitleCt = "ct"
        config.isDialogMode = true
        config.dialogWidth = 300
        config.privacyDialogSize = 12.5
        local other = SDKS.Widget()
        other.viewId = "other"
        other.type = "Button"
        other.text = "其他方式 Other"
        other.left = 10
        other.height = 40
        other.textColor = "#ffffff"
        config.widgets = {other}
        Q.SetUiConfig(config)
        Engine.Application.Quit(0)
    )");
    ExpectClean(outcome);
    EXPECT_THAT(
        CallsAfterStart(outcome),
        ElementsAre("getInstance()", "init(application,business)", "setDebugMode(true)",
                    "setPrefetchNumberTimeout(3000)", "setNavigationTitle(一键登录 😀)",
                    "setNavigationTitleColor(-15720400)", "setHideLogo(true)", "setPrivacyState(false)",
                    "setProtocolPageNavTitle(cm,cu,ct)", "setDialogMode(true,300,0,0,0,false)",
                    "setProtocolDialogMode(false)", "setPrivacyDialogAuto(false)", "setPrivacyDialogTextSize(12.5)",
                    "setLoadingVisible(false)", "setBackPressedAvailable(false)", "setClickEventListener(true)",
                    "new Button(activity)", "Button.setText(其他方式 Other)", "Button.setTextColor(-1)",
                    "Button.setTag(other)", "Button.setLayoutParams(-2x100 rules 9/15 margins 25 0 0 0)",
                    "addCustomView(Button,other,0,true)", "build(application)", "setUnifyUiConfig()"));
}

// The delegate outlives the reset; the function that the old scripts left in it must not run in their closed VM.
TEST_F(PlatformTest, AnAnswerThatArrivesAfterAHotFixDoesNotEnterTheOldVm) {
    const Play::Outcome outcome = Play(R"(
        local FileUtils = XFramework.FileUtils
        local Platform = SDKS.SDKPlatform
        local round = (tonumber(FileUtils.GetData("save/round.bytes")) or 0) + 1
        FileUtils.SetData("save/round.bytes", tostring(round))
        function OnUpdate() end
        if round == 1 then
            Platform.onAuthorize = function(answer) print("old VM entered with " .. answer) end
            LuaFramework.LuaManager.instance:AfterHotFix()
        else
            print("new VM runs")
            Platform.onIPhoneInfo = function(answer)
                print("new VM heard " .. answer)
                Engine.Application.Quit(0)
            end
            Platform.callBridgeMgr('{"type":"answerTwice","data":"late"}')
        end
    )");
    ExpectClean(outcome);
    EXPECT_THAT(outcome.lines, Contains("Log: new VM runs")) << outcome.text();
    EXPECT_THAT(outcome.lines, Contains("Log: SDKPlatform ===>onCallback_onAuthorize")) << outcome.text();
    EXPECT_THAT(outcome.lines, Contains("Log: new VM heard late")) << outcome.text();
    EXPECT_THAT(outcome.lines, testing::Each(testing::Not(HasSubstr("old VM entered")))) << outcome.text();
}

}  // namespace
