/*
 * Runs the Lua-facing bridges for ads, tools, web views and crash reports from short scripts and
 * checks what arrives on the other side. Calls into Java are read back from a journal kept by a
 * host class, while web pages and crash reports go to recorders that append text to a vector the
 * test owns. Java starts only when a test asks for it, so a script run earlier meets absent host
 * classes. Log lines, installed recorders and settings are shared state, which is why tests take
 * lines and put recorders and settings back before they end.
 */
#include <string>
#include <vector>

#include "core/Settings.h"
#include "engine/base/Screen.h"
#include "engine/host/Java.h"
#include "sdk/BuglyService.h"
#include "sdk/WebView.h"
#include "support/LuaTest.h"

namespace {

using testing::ElementsAre;

// The result of Find is dereferenced unchecked, so Java must be running. An absent string becomes
// "<null>", which no expected journal matches.
std::string Journal() {
    return Engine::JavaClass::Find("hostdouble.Journal")->CallStaticString("read").value_or("<null>");
}

class BridgesTest : public Testing::LuaTest {
protected:
    // Kept out of SetUp so that a test can first act without Java. The option makes the JVM check
    // the arguments of JNI calls.
    void StartJava() { Engine::Java::Start(XF_TEST_CLASSPATH, {"-Xcheck:jni"}); }
};

// A command before Init finds no back-end and logs an error with its function name. Init without
// Java logs the absent class yet still creates the instance, so the next command gets as far as
// the empty handle.
TEST_F(BridgesTest, AdCommandsWithoutABackEndOrHostClassGoNowhere) {
    Run(R"(
        SDKS.AdMgr.CallC("showReward", "x")
        same(SDKS.AdBase, nil)
        SDKS.AdMgr.Init(false)
        same(SDKS.AdMgr.Instance.name, "AdMgr")
        SDKS.AdMgr.CallC("showReward", nil)
    )");
    EXPECT_THAT(Testing::TakeErrors(),
                ElementsAre("AdMgr ==>AdPlatform = null, func=showReward",
                            "AdGroMore AdBase ==>Init :: 找不到 :: com.thirdparty.adchannel.AdChannelMgr"));
    // Nil data is logged as an empty text after "json.data==".
    EXPECT_THAT(Testing::TakeLog(Engine::LogType::Log),
                ElementsAre("AdGroMore Init", "AdBase ===>json.type==showReward",
                            "AdBase ===>json.data==", "AdBase =ajc==>null"));
}

// The channel picks the host class; a later back-end takes the shared host class over.
TEST_F(BridgesTest, AdCommandsReachTheChannelsHostClassUnchanged) {
    StartJava();
    // Nil data calls the host method without an argument, while "" passes one empty argument:
    // hence showReward() but showReward([]). Once AdPlatform is nil, "dropped" has no back-end to
    // go to and must not appear in the journal.
    Run(R"(
        SDKS.AdMgr.Init(true)
        SDKS.AdMgr.CallC("showReward", nil)
        SDKS.AdMgr.CallC("showReward", "中文😀")
        SDKS.AdMgr.Init(false)
        SDKS.AdMgr.CallC("showReward", "")
        SDKS.AdMgr.AdPlatform:CallC("showReward", "direct")
        SDKS.AdMgr.AdPlatform = nil
        SDKS.AdMgr.CallC("showReward", "dropped")
    )");
    EXPECT_EQ(Journal(),
              "AppLovinMgr.init();AppLovinMgr.showReward();AppLovinMgr.showReward([中文😀]);AdChannelMgr.init();"
              "AdChannelMgr.showReward([]);AdChannelMgr.showReward([direct])");
    // The command sent after AdPlatform was emptied leaves an error line, which is taken without
    // checking its text.
    Testing::TakeErrors();
}

// A failing "init" is logged as a missing class is, and start-up goes on with the handle it found.
TEST_F(BridgesTest, AFailingAdInitIsLoggedAndStartUpGoesOn) {
    StartJava();
    // Must come before Init, because it is Init's own call that has to be refused.
    Engine::JavaClass::Find("com.thirdparty.adchannel.AdChannelMgr")->CallStatic("refuseInit");
    Run(R"(
        SDKS.AdMgr.Init(false)
        SDKS.AdMgr.CallC("showReward", "1")
    )");
    EXPECT_THAT(Testing::TakeErrors(),
                ElementsAre("AdGroMore AdBase ==>Init :: 找不到 :: com.thirdparty.adchannel.AdChannelMgr"));
    // The refused init is still journalled, which tells this case from an absent class although
    // both log the same error. The command that follows proves the handle was kept.
    EXPECT_EQ(Journal(), "AdChannelMgr.init();AdChannelMgr.showReward([1])");
}

// An answer that comes before a delegate is set is dropped, not queued: "early" never shows up in
// the heard list.
TEST_F(BridgesTest, TheRewardResultReachesLuaOnlyOnceItListens) {
    Run(R"(
        SDKS.AdMgr.Init(false)
        SDKS.AdMgr.Instance:jtc_onRewardedCallback("early")
        local heard = {}
        SDKS.AdMgr.onRewardVideo = function(text) heard[#heard + 1] = text end
        SDKS.AdMgr.Instance:jtc_onRewardedCallback("中文😀")
        same(heard, { "中文😀" })
    )");
    Testing::TakeErrors();
}

// Unlike the ad bridge, which logs, the tools raise a Lua error naming the absent host class. The
// same functions work once Java runs, so the earlier failure is not remembered.
TEST_F(BridgesTest, ToolsFailWithoutTheHostClassAndUseItWhenThere) {
    Run(R"(
        fails("com.qzr.tools.QzrTools", XFramework.QZRTools.OpenBrowser, "https://example.com")
        fails("com.qzr.tools.QzrTools", XFramework.QZRTools.GetClipboard)
    )");
    StartJava();
    Run(R"(
        local Tools = XFramework.QZRTools
        Tools.OpenBrowser("https://example.com/?q=中文")
        same(Tools.GetClipboard("ignored"), nil)
        Tools.SetClipboard("中文😀")
        same(Tools.GetClipboard("ignored"), "中文😀")
        local id = Tools.GetDeviceUniqueIdentifier()
        same(#id > 0, true)
        same(Tools.GetDeviceUniqueIdentifier(), id)
    )");
    // Clipboard and identifier calls leave no journal entry; their effect is checked through the
    // values they return.
    EXPECT_EQ(Journal(), "OpenBrowser(https://example.com/?q=中文)");
}

// Watches started with "" and nil get the automatic names 1 and 2, and an empty name later means
// the latest automatic one. Stopping with true removes the watch, so the second stop of 2 finds
// nothing; stopping with false lets "load" run on.
TEST_F(BridgesTest, StopwatchesByNameAndByAutomaticName) {
    Run(R"(
        local Tools = XFramework.QZRTools
        Tools.StartWatch("")
        Tools.StartWatch(nil)
        Tools.StopWatch("", "second", true)
        Tools.StopWatch("", "again", true)
        Tools.StartWatch("load")
        fails("already running", Tools.StartWatch, "load")
        Tools.StopWatch("load", "a", false)
        Tools.StopWatch("load", "b", false)
        Tools.ClearWatch("load")
        Tools.StopWatch("load", "c", true)
        Tools.ClearWatch("")
        Tools.StopWatch("1", "gone", true)
        Tools.LogTimestamp("mark")
        Tools.StartWatch()
        Tools.StopWatch()
    )");
    const auto lines = Testing::TakeLog(Engine::LogType::Log);
    // Asserted, not just expected, because the checks below index up to lines[7].
    ASSERT_EQ(lines.size(), 8u);
    EXPECT_THAT(lines[0], testing::MatchesRegex("2 : [0-9.]+ ms second"));
    EXPECT_EQ(lines[1], "v_v: watch 2 not found!!!");
    EXPECT_THAT(lines[2], testing::MatchesRegex("load : [0-9.]+ ms a"));
    EXPECT_THAT(lines[3], testing::MatchesRegex("load : [0-9.]+ ms b"));
    // "load : " is seven characters, so the number starts at index 7, and stof stops at the blank
    // before "ms". The later reading may equal the earlier one but not be smaller.
    EXPECT_LE(std::stof(lines[2].substr(7)), std::stof(lines[3].substr(7)));
    EXPECT_EQ(lines[4], "v_v: watch load not found!!!");
    // Clearing the empty key removed watch 2's name, which was gone; watch 1 still runs until now.
    EXPECT_THAT(lines[5], testing::MatchesRegex("1 : [0-9.]+ ms gone"));
    EXPECT_THAT(lines[6], testing::MatchesRegex("[0-9]+ -- mark"));
    // Automatic names are not reused: the third is 3 although 1 and 2 are gone. Without a label
    // the line ends in a blank.
    EXPECT_THAT(lines[7], testing::MatchesRegex("3 : [0-9.]+ ms "));
}

// Writes page calls as text into a vector it does not own, so the vector must live as long as
// calls can arrive. Pages share it, which makes the order across pages visible.
struct PageCalls : UWebView::IWebPage {
    std::vector<std::string>* calls;
    explicit PageCalls(std::vector<std::string>* calls) : calls(calls) {}
    void SetFrame(const Engine::Rect& f) override {
        calls->push_back(fmt::format("frame {} {} {} {}", f.x, f.y, f.width, f.height));
    }
    void ShowToolbar(bool animated, bool onTop, bool inset) override {
        calls->push_back(fmt::format("toolbar {} {} {}", animated, onTop, inset));
    }
    void Load(const std::string& url, bool skip, const std::string& folder) override {
        calls->push_back(fmt::format("load {} {} [{}]", url, skip, folder));
    }
    void Show(bool fade, int edge, float duration, std::function<void()> done) override {
        // The callback is neither kept nor run; only whether one was given is recorded.
        calls->push_back(fmt::format("show {} {} {} {}", fade, edge, duration, done ? "done" : "none"));
    }
};

TEST_F(BridgesTest, WebViewsStackOnTheObjectAndTheNewestIsShown) {
    std::vector<std::string> calls;
    UWebView::IWebPage::Use([&calls] { return std::make_unique<PageCalls>(&calls); });
    Engine::Screen::Resize(800, 600);
    // Show without a page records nothing, both before and after Init. Two pages are then set up
    // in turn, and the single "show" entry proves that only one of them is shown.
    Run(R"(
        local W = UWebView.WebView
        W.Show()
        W.Init()
        W.Show()
        W.newWebView("https://a.example")
        W.newWebView("https://b.example")
        same(#Engine.SceneObject.Find("WebView"):GetComponentsInChildren(UWebView.WebPage), 2)
        W.Show()
    )");
    // The factory holds a reference to the local vector, so it is taken out before the test
    // returns.
    UWebView::IWebPage::Use(nullptr);
    EXPECT_THAT(calls, ElementsAre("frame 0 0 800 600", "toolbar false true true", "load https://a.example false []",
                                   "frame 0 0 800 600", "toolbar false true true", "load https://b.example false []",
                                   "show false 0 0.4 none"));
}

TEST_F(BridgesTest, PageMessagesReachLuaAsAJsonObject) {
    Run(R"(
        UWebView.WebView.Init()
        UWebView.WebView.newWebView("https://a.example")
    )");
    UWebView::WebPage& page = *Eval<UWebView::WebPage*>("UWebView.WebView.instance._webView");
    // No Lua listener is set yet, so this message is lost and is absent from the list compared
    // below.
    page.Receive({{"action", "close"}});
    Run(R"(
        heard = {}
        UWebView.WebView.onMessageReceived = function(text) heard[#heard + 1] = text end
    )");
    page.Receive({{"action", "中文"}, {"id", "7"}});
    // Receive takes a Lua table as well as the C++ map, and non-ASCII text stays unescaped in the
    // JSON.
    Run(R"(
        UWebView.WebView.instance._webView:Receive({ action = "lua" })
        same(heard, { '{"action":"中文","id":"7"}', '{"action":"lua"}' })
    )");
    Testing::TakeLog();
}

struct ReportCalls : XFramework::Service::ICrashReports {
    std::vector<std::string>* calls;
    explicit ReportCalls(std::vector<std::string>* calls) : calls(calls) {}
    void Start(const std::string& id) override { calls->push_back("start " + id); }
    void EnableExceptionHandler() override { calls->push_back("handler"); }
    void SetUserId(const std::string& uid) override { calls->push_back("uid " + uid); }
};

TEST_F(BridgesTest, CrashReportsStartWithTheAndroidIdFromTheSettingsOrTheDefault) {
    std::vector<std::string> calls;
    // The recorder is handed over for good, but the vector it points to stays with the test.
    XFramework::Service::ICrashReports::Use(std::make_unique<ReportCalls>(&calls));
    Run(R"(
        local B = XFramework.Service.BuglyService
        B.Init()
        same(B.Instance.servicename, "BuglyService")
        same({ B.Instance._AndroidAppID, B.Instance._AppleAppID }, { "e8f1a5c7d2", "9d4e7b1f0a" })
        B.SetUid("player-1")
    )");
    auto settings = Engine::New<XFramework::Settings>();
    XFramework::Settings::Install(settings);
    XFramework::Settings::Set("BuglyAndroidAppID", "0123456789");
    Run("XFramework.Service.BuglyService.Init()");
    // The refusal comes before the back-end is touched: the expected calls hold no third "start".
    XFramework::Settings::Set("BuglyAndroidAppID", "NOT-HEX");
    Run(R"(fails("ten lowercase hexadecimal digits", XFramework.Service.BuglyService.Init))");
    // Settings and recorder outlive a test unless reset, and the recorder points into this
    // function's vector.
    XFramework::Settings::Install(nullptr);
    XFramework::Service::ICrashReports::Use(nullptr);
    EXPECT_THAT(calls, ElementsAre("start e8f1a5c7d2", "handler", "uid player-1", "start 0123456789", "handler"));
}

}  // namespace
