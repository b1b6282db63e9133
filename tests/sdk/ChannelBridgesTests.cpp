/*
 * Checks how a channel code selects the SDK bridges to start, how Lua commands travel through
 * those bridges to Java host classes, and how the answers come back to Lua delegates. Outgoing
 * calls are compared with a journal kept on the Java side; answers are mostly made by calling a
 * bridge's callback methods directly. A bridge object can exist without its host class, so its
 * handle, its object and its log lines are checked separately. Several tests run scripts before
 * starting Java to cover the empty handle.
 */
#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "engine/host/Java.h"
#include "engine/world/SceneObject.h"
#include "sdk/ChannelBridges.h"
#include "support/LuaTest.h"

namespace {

using testing::ElementsAre;
using testing::ElementsAreArray;
using testing::HasSubstr;
using testing::IsEmpty;

// BridgeObjects returns names in this order, so the lists expected in the channel rows must follow
// it too.
const std::vector<std::string> BridgeNames{"ThirdPartyMgr", "FaceBookMgr",  "GoogleMgr",   "AppsFlyerMgr", "YDSDKMgr",
                                           "QuickMgr",      "TapTapBridge", "AppLovinMgr", "AdMgr"};

class ChannelBridgesTest : public Testing::LuaTest {
protected:
    void StartJava() { Engine::Java::Start(XF_TEST_CLASSPATH, {"-Xcheck:jni"}); }
    // Reading does not clear the journal: a later read holds everything since the start, so
    // expectations must grow with it.
    static std::string Journal() {
        return Engine::JavaClass::Find("hostdouble.Journal")->CallStaticString("read").value_or("<null>");
    }
    /// The bridge objects that exist, in the order of `BridgeNames`.
    static std::vector<std::string> BridgeObjects() {
        std::vector<std::string> found;
        // Only the listed names are looked up; an object under another name would go unnoticed.
        for (const std::string& name : BridgeNames)
            if (Engine::SceneObject::Find(name)) found.push_back(name);
        return found;
    }
};

// One row of the channel table. The host calls are the complete journal, while the branch line
// only has to be among the log lines. The bridges are the scene objects expected afterwards, and
// the last field is the expected value of isOver.
struct Channel {
    const char* code;
    const char* hostCalls;
    const char* branchLine;
    std::vector<std::string> bridges;
    bool overseas;
};

class ChannelStartTest : public ChannelBridgesTest, public testing::WithParamInterface<Channel> {};

// Comparing the complete journal catches an extra host class or a changed order as well as an
// absent start.
TEST_P(ChannelStartTest, StartsExactlyTheChannelsOwnHostClassesInOrder) {
    const Channel& channel = GetParam();
    StartJava();
    // The code is pasted between single quotes in a Lua snippet, so a row's code must not contain
    // a quote or a backslash.
    Run(std::string("SDKS.ThirdPartyMgr.Init('") + channel.code + "')");
    EXPECT_EQ(Journal(), channel.hostCalls);
    EXPECT_EQ(BridgeObjects(), channel.bridges);
    EXPECT_EQ(SDKS::ThirdPartyMgr::isOver, channel.overseas);
    // Other lines are let through here, since the bridges log on their own as they start.
    EXPECT_THAT(Testing::TakeLog(Engine::LogType::Log), testing::Contains(channel.branchLine));
}

// Objects and journal differ on purpose. YDSDKMgr and QuickMgr are expected as objects but have no
// init entry, because starting them only finds the class. Overseas, AppLovinMgr.init() comes from
// the ad bridge, so the object expected is AdMgr and not AppLovinMgr.
INSTANTIATE_TEST_SUITE_P(
    Channels, ChannelStartTest,
    testing::Values(
        // The ads start last, on the domestic ad channel or, overseas, on the mediation class.
        Channel{"202",
                "ThirdPartyMgr.init();AdChannelMgr.init()",
                "=============国内 SDK 初始化 202",
                {"ThirdPartyMgr", "YDSDKMgr", "AdMgr"},
                false},
        Channel{"305",
                "ThirdPartyMgr.init();FaceBookMgr.init();GoogleMgr.init();AppsFlyerMgr.init();AppLovinMgr.init()",
                "=============海外 SDK 初始化 305",
                {"ThirdPartyMgr", "FaceBookMgr", "GoogleMgr", "AppsFlyerMgr", "AdMgr"},
                true},
        // Membership is exact: a code that only looks like an official one goes to the aggregator.
        Channel{"2020",
                "ThirdPartyMgr.init();AdChannelMgr.init()",
                "=============国内 SDK Quick 初始化 2020",
                {"ThirdPartyMgr", "QuickMgr", "AdMgr"},
                false}));

// No Java runs here, so each host class lookup fails. A failed lookup must neither raise an error
// in Lua nor keep the rest of the branch from starting.
TEST_F(ChannelBridgesTest, WithoutTheHostClassesEveryBranchLogsItsLinesAndGoesOn) {
    struct Case {
        const char* code;
        std::vector<std::string> errors;
    };
    // The cases share one Lua state and depend on their order. Code 200 tries the overseas ads and
    // 203 the domestic ones; code 1 needs the domestic back-end again, finds it made, and so logs
    // only the aggregator's error.
    const std::vector<Case> cases{
        {"200",
         {"FaceBookMgr ==海外SDK 国内渠道请忽略此错误===>Init:", "GoogleMgr ==海外SDK 国内渠道请忽略此错误===>Init:",
          "AppsFlyerMgr ==海外SDK 国内渠道请忽略此错误===>Init:",
          "AdGroMore AdBase ==>Init :: 找不到 :: com.thirdparty.AppLovinMgr"}},
        {"203",
         {"YDSDKMgr ==>Init :: 找不到 :: com.thirdparty.YDSDKMgr",
          "AdGroMore AdBase ==>Init :: 找不到 :: com.thirdparty.adchannel.AdChannelMgr"}},
        // Each ad back-end starts once: the domestic one is there already.
        {"1", {"Java 检查该类是否存在 :: com.RaVezedara.MyQuickMgr"}},
    };
    // The three runs together make seven of the nine named objects; TapTapBridge and AppLovinMgr
    // are not started by these branches.
    for (const Case& c : cases) {
        Run(std::string("SDKS.ThirdPartyMgr.Init('") + c.code + "')");
        // The manager's own absent class is a warning on each run, while the other bridges report
        // theirs as errors.
        EXPECT_THAT(Testing::TakeLog(Engine::LogType::Warning),
                    ElementsAre("Java 检查该类是否存在 :: com.thirdparty.ThirdPartyMgr"))
            << c.code;
        EXPECT_THAT(Testing::TakeErrors(), ElementsAreArray(c.errors)) << c.code;
    }
    // The bridge objects are made all the same.
    EXPECT_EQ(BridgeObjects().size(), 7u);
    // An absent class leaves the handle nil. A command then gives the same warning with the
    // function name added, and does not raise.
    Run(R"(
        same(SDKS.FaceBookMgr.javaObj, nil)
        same(SDKS.ThirdPartyMgr.instance.name, "ThirdPartyMgr")
        SDKS.ThirdPartyMgr.CallC("login", "x")
    )");
    EXPECT_THAT(Testing::TakeLog(Engine::LogType::Warning),
                ElementsAre("Java 检查该类是否存在 :: com.thirdparty.ThirdPartyMgr|| func : login"));
}

TEST_F(ChannelBridgesTest, ARefusedStartOfTheSdkManagerStopsNeitherTheBranchNorTheAds) {
    StartJava();
    // Set up before Init so that the manager's own init call is the one refused.
    Engine::JavaClass::Find("com.thirdparty.ThirdPartyMgr")->CallStatic("refuseInit");
    Run("SDKS.ThirdPartyMgr.Init('209')");
    // A refusal is reported with the same text as an absent class; only the journal tells the two
    // apart.
    EXPECT_THAT(Testing::TakeLog(Engine::LogType::Warning),
                ElementsAre("Java 检查该类是否存在 :: com.thirdparty.ThirdPartyMgr"));
    const std::string started =
        "ThirdPartyMgr.init();FaceBookMgr.init();GoogleMgr.init();AppsFlyerMgr.init();AppLovinMgr.init()";
    // The refused init stands first in the journal, and the four overseas starts still follow it.
    EXPECT_EQ(Journal(), started);
    // The class is there, so its commands still go through.
    Run("SDKS.ThirdPartyMgr.CallC('login', 'x')");
    EXPECT_EQ(Journal(), started + ";ThirdPartyMgr.login(x)");
}

// Before a bridge is started its handle is empty: a command writes the bridge's own lines and calls nothing.
TEST_F(ChannelBridgesTest, CommandsThroughAnEmptyHandleOnlyLog) {
    // Java runs with the host classes present, so an empty journal at the end can only come from
    // the empty handles.
    StartJava();
    struct Case {
        const char* call;
        std::vector<std::string> lines;
    };
    // The bridges do not log alike. QuickMgr names the function and data but not the handle,
    // TapTapBridge reports only the handle, and the others write all three lines. AppsFlyerMgr
    // takes data alone, and its function name is fixed to sendLog.
    const std::vector<Case> cases{
        {"SDKS.QuickMgr.CallC('login', 'd')",
         {"QuickMgr ===>CallC", "QuickMgr ===>func==login", "QuickMgr ===>data==d"}},
        {"SDKS.YDSDKMgr.CallC('login', 'd')",
         {"YDSDKMgr ===>json.type==login", "YDSDKMgr ===>json.data==d", "YDSDKMgr =javaObj==>null"}},
        {"SDKS.TapTapBridge.CallC('login', 'd')", {"TapTapBridge ==javaObj=> null"}},
        {"SDKS.FaceBookMgr.callBridgeMgr('login', 'd')",
         {"FaceBookMgr ===>json.type==login", "FaceBookMgr ===>json.data==d", "FaceBookMgr =javaObj==>null"}},
        {"SDKS.GoogleMgr.callBridgeMgr('login', 'd')",
         {"GoogleMgr ===>json.type==login", "GoogleMgr ===>json.data==d", "GoogleMgr =javaObj==>null"}},
        {"SDKS.AppsFlyerMgr.sendLog('d')",
         {"AppsFlyerMgr ===>json.type==sendLog", "AppsFlyerMgr ===>json.data==d", "AppsFlyerMgr =javaObj==>null"}},
        {"SDKS.AppLovinMgr.callBridgeMgr('login', 'd')",
         {"AppLovinMgr ===>json.type==login", "AppLovinMgr ===>json.data==d", "AppLovinMgr =javaObj==>null"}},
    };
    for (const Case& c : cases) {
        Run(c.call);
        // Taking the lines on each pass empties the store, so a case is compared with its own
        // lines only.
        EXPECT_THAT(Testing::TakeLog(Engine::LogType::Log), ElementsAreArray(c.lines)) << c.call;
    }
    EXPECT_EQ(Journal(), "");
}

TEST_F(ChannelBridgesTest, CommandsReachTheHostWithTheirDataOrWithout) {
    StartJava();
    // These bridges treat empty and nil data alike and call the host method without an argument,
    // so QuickMgr's "init" with "" arrives as init(). A method the host class lacks is raised to
    // Lua as an error.
    Run(R"(
        for _, name in ipairs({ "QuickMgr", "YDSDKMgr", "FaceBookMgr", "GoogleMgr", "AppsFlyerMgr", "AppLovinMgr" }) do
            SDKS[name].Init()
        end
        SDKS.TapTapBridge.Init("中文😀")
        SDKS.QuickMgr.CallC("init", "")
        SDKS.YDSDKMgr.CallC("login", nil)
        SDKS.FaceBookMgr.callBridgeMgr("login", "fb")
        SDKS.GoogleMgr.callBridgeMgr("login", nil)
        SDKS.AppsFlyerMgr.sendLog('{"event":"start"}')
        SDKS.AppLovinMgr.callBridgeMgr("login", "中文😀")
        SDKS.TapTapBridge.CallC("login", "tt")
        fails("no method missingMethod", SDKS.TapTapBridge.CallC, "missingMethod", "x")
    )");
    // MyQuickMgr.init() stands after the TapTap entry because it comes from the explicit command,
    // not from QuickMgr.Init, which journals nothing.
    EXPECT_EQ(Journal(),
              "FaceBookMgr.init();GoogleMgr.init();AppsFlyerMgr.init();AppLovinMgr.init();TapTapSDKMgr.init(中文😀);"
              "MyQuickMgr.init();YDSDKMgr.login();FaceBookMgr.login(fb);GoogleMgr.login();"
              "AppsFlyerMgr.sendLog({\"event\":\"start\"});AppLovinMgr.login(中文😀);TapTapSDKMgr.login(tt)");
    const std::vector<std::string> lines = Testing::TakeLog(Engine::LogType::Log);
    EXPECT_THAT(lines, testing::IsSupersetOf({"TapTapBridge ===>CallC", "TapTapBridge ===>func==login",
                                              "TapTapBridge ===>data==tt", "YDSDKMgr ===>json.data=="}));
}

TEST_F(ChannelBridgesTest, TapTapStartsEvenWhenItsHostClassIsMissingOrRefuses) {
    // Java is not running yet, so this first start finds no class. That is why the journal below
    // holds only the second one.
    Run("SDKS.TapTapBridge.Init('a')");
    StartJava();
    Run("SDKS.TapTapBridge.Init('refuse')");
    EXPECT_EQ(Journal(), "TapTapSDKMgr.init(refuse)");
    const std::vector<std::string> lines = Testing::TakeLog(Engine::LogType::Log);
    // One line for the absent class and one for the refusal, with the same text in both cases.
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "TapTapBridge ==classStr=> com.thirdparty.TapTapSDKMgr没有找到"),
              2);
    // This bridge reports a failed start as an ordinary log line, so the error list stays empty.
    EXPECT_THAT(Testing::TakeErrors(), IsEmpty());
}

// Each answer writes its lines, reaches its delegate once set with the very string (null too), and a login result
// never reaches the log.
TEST_F(ChannelBridgesTest, AnswersReachTheirDelegatesUnchanged) {
    // Each row names an instance, its class and a map from callback method to delegate field.
    // "early" is sent with no delegate set and must vanish. Nil is turned into "<nil>" because a
    // Lua list cannot hold a nil entry. Clearing the delegate afterwards keeps the passes
    // independent, as pairs gives no fixed order.
    Run(R"(
        for _, name in ipairs({ "QuickMgr", "YDSDKMgr", "FaceBookMgr", "GoogleMgr", "AppLovinMgr" }) do
            SDKS[name].Init()
        end
        SDKS.TapTapBridge.Init("")
        local answers = {
            { SDKS.QuickMgr.instance, SDKS.QuickMgr, {
                jtc_onInit = "onInit", jtc_onLogin = "onLogin", jtc_onLogout = "onLogout",
                jtc_onSwitch = "onSwitch", jtc_onExit = "onExit", jtc_onParame = "onParame" } },
            { SDKS.YDSDKMgr.Instance, SDKS.YDSDKMgr, {
                jtc_onLoginCallback = "onLoginCallback", jtc_onValidateCallback = "onValidateCallback" } },
            { SDKS.TapTapBridge.instance, SDKS.TapTapBridge, {
                jtc_onUpdateGame = "onTapTapUpdate", jtc_onLogin = "onLoginCallback" } },
            { SDKS.FaceBookMgr.Instance, SDKS.FaceBookMgr, { jtc_onLoginCallback = "onLoginCallback" } },
            { SDKS.GoogleMgr.Instance, SDKS.GoogleMgr, { jtc_onLoginCallback = "onLoginCallback" } },
            { SDKS.AppLovinMgr.Instance, SDKS.AppLovinMgr, { jtc_onRewardedCallback = "onRewardVideo" } },
        }
        for _, bridge in ipairs(answers) do
            local instance, class = bridge[1], bridge[2]
            for method, delegate in pairs(bridge[3]) do
                instance[method](instance, "early")
                local heard = {}
                class[delegate] = function(text) heard[#heard + 1] = text or "<nil>" end
                instance[method](instance, "中文😀")
                instance[method](instance, nil)
                same(heard, { "中文😀", "<nil>" })
                class[delegate] = nil
            end
        end
    )");
    // The lines so far came in the arbitrary order of pairs, so they are thrown away; the exact
    // lines are checked on the fixed sequence below.
    Testing::TakeErrors();
    Testing::TakeLog();
    Run(R"(
        SDKS.QuickMgr.onLogin = function() end
        SDKS.TapTapBridge.onLoginCallback = function() end
        SDKS.QuickMgr.instance:jtc_onInit("ready")
        SDKS.QuickMgr.instance:jtc_onLogin("secret-1")
        SDKS.QuickMgr.instance:jtc_onSwitch("secret-2")
        SDKS.TapTapBridge.instance:jtc_onLogin("secret-3")
        SDKS.TapTapBridge.instance:jtc_onLogin(nil)
        SDKS.TapTapBridge.instance:jtc_onUpdateGame("v2")
        SDKS.YDSDKMgr.SetLoginCallback(function() end)
        SDKS.YDSDKMgr.Instance:jtc_onLoginCallback("secret-4")
        SDKS.YDSDKMgr.Instance:jtc_onValidateCallback("secret-5")
        SDKS.AppLovinMgr.onRewardVideo = function() end
        SDKS.AppLovinMgr.Instance:jtc_onRewardedCallback("reward")
        SDKS.FaceBookMgr.onLoginCallback = function() end
        SDKS.FaceBookMgr.Instance:jtc_onLoginCallback("secret-6")
        SDKS.GoogleMgr.Instance:jtc_onLoginCallback("secret-7")
    )");
    // The complete list is compared, so a "secret" text in any line would break it. Harmless
    // payloads such as "ready" and "v2" are written out. Where a bridge writes a "toLua" line, it
    // does so only if a delegate is set: the validate answer and Google's login have none here and
    // stop at their first line. QuickMgr writes no such line even with onLogin set.
    EXPECT_THAT(Testing::TakeLog(Engine::LogType::Log),
                ElementsAre("QuickMgr ===>jtc_onInit", "ready", "QuickMgr ===>jtc_onLogin", "QuickMgr ===>jtc_onSwitch",
                            "TapTapBridge ===>jtc_onLogin", "TapTapBridge ===>jtc_onLogin=====>toLua",
                            "TapTapBridge ===>jtc_onLogin==>info=null", "TapTapBridge ===>jtc_onLogin=====>toLua",
                            "TapTapBridge ===>jtc_onUpdateGame", "v2", "YDSDKMgr ===>jtc_onYiDunLogin",
                            "YDSDKMgr ===>jtc_onYiDunLogin=====>toLua", "YDSDKMgr ===>jtc_onValidateCallback",
                            "AppLovinMgr ===>jtc_onRewardVideo", "AppLovinMgr ===>jtc_onRewardVideo=====>toLua",
                            "FaceBookMgr ===>jtc_onLoginCallback", "FaceBookMgr ===>jtc_onLoginCallback=====>toLua",
                            "GoogleMgr ===>jtc_onLoginCallback"));
}

TEST_F(ChannelBridgesTest, AnAggregatorLoginSentFromAJavaThreadComesBackToLuaOnTheMainThread) {
    StartJava();
    // The answer comes from a Java thread and waits for the main thread, so the list is still
    // empty right after the command and filled after one step. The "marked-token:" prefix is not
    // in the script, which proves the text has been through the host.
    Run(R"(
        SDKS.QuickMgr.Init()
        heard = {}
        SDKS.QuickMgr.onLogin = function(text) heard[#heard + 1] = text end
        SDKS.QuickMgr.CallC("login", "中文😀")
        same(heard, {})
        step()
        same(heard, { "marked-token:中文😀" })
    )");
    const std::vector<std::string> lines = Testing::TakeLog();
    EXPECT_THAT(lines, testing::Contains("QuickMgr ===>jtc_onLogin"));
    // The login must leave a line saying that it came, but none that carries the token.
    EXPECT_THAT(lines, testing::Each(testing::Not(HasSubstr("marked-token"))));
}

// Scripts see each bridge's host class by name, and its handle as that name once it is found, or nil.
TEST_F(ChannelBridgesTest, ScriptsSeeTheHostClassesAndHandles) {
    StartJava();
    // Code 1 takes the aggregator branch, which is what fills QuickMgr's handle without a direct
    // Init. Setting the handle to nil cuts the bridge off again, so the login at the end never
    // reaches the journal.
    Run(R"(
        local classes = {
            ThirdPartyMgr = "com.thirdparty.ThirdPartyMgr", QuickMgr = "com.RaVezedara.MyQuickMgr",
            YDSDKMgr = "com.thirdparty.YDSDKMgr", TapTapBridge = "com.thirdparty.TapTapSDKMgr",
        }
        for name, class in pairs(classes) do same(SDKS[name].classStr, class) end
        for _, name in ipairs({ "ThirdPartyMgr", "QuickMgr", "TapTapBridge" }) do same(SDKS[name].javaObj, nil) end
        same(SDKS.ThirdPartyMgr.isOver, false)
        SDKS.ThirdPartyMgr.Init("1")
        SDKS.TapTapBridge.Init("")
        for _, name in ipairs({ "ThirdPartyMgr", "QuickMgr", "TapTapBridge" }) do
            same(SDKS[name].javaObj, classes[name])
        end
        SDKS.QuickMgr.javaObj = nil
        SDKS.QuickMgr.CallC("login", "x")
    )");
    // TapTap's empty start text is sent as no argument, hence init() with empty brackets.
    EXPECT_EQ(Journal(), "ThirdPartyMgr.init();AdChannelMgr.init();TapTapSDKMgr.init()");
}

TEST_F(ChannelBridgesTest, OfficialBridgeMembersForLua) {
    StartJava();
    // Verification counts as enabled both before and after Init here. Inst starts as nil and holds
    // only what a script assigns, unlike Instance, which Init fills. Assigning a class name to
    // javaObj sends later commands to that class.
    Run(R"(
        local YD = SDKS.YDSDKMgr
        same(YD.CheckVerifyEnable(), true)
        same(YD.javaObj, nil)
        YD.Init()
        same(YD.CheckVerifyEnable(), true)
        same(YD.javaObj, "com.thirdparty.YDSDKMgr")
        same(YD.Inst, nil)
        YD.Inst = YD.Instance
        same(YD.Inst, YD.Instance)
        YD.SetValidateCallback(function(text) verified = text end)
        YD.Instance:jtc_onValidateCallback("ok")
        same(verified, "ok")
        -- Lua may point the bridge elsewhere, or nowhere.
        YD.javaObj = "com.thirdparty.GoogleMgr"
        same(YD.javaObj, "com.thirdparty.GoogleMgr")
        YD.CallC("login", "x")
        YD.javaObj = nil
        YD.CallC("login", "y")
        same(YD.javaObj, nil)
    )");
    // Only "x" arrives, and at the class the script chose. "y" was sent after the handle was
    // emptied, and YD.Init leaves no entry.
    EXPECT_EQ(Journal(), "GoogleMgr.login(x)");
}

}  // namespace
