/*
 * Exercises the phone-number login handler and its page settings from Lua, against a Java login
 * SDK that journals what it is asked. The fixture starts Java, installs an activity and then runs
 * Init, in that order, since Init fails without a running activity. Tests compare only the calls
 * added since their last look, and make the SDK answer from its own thread before stepping frames
 * to let the answer in. Answers are judged mainly by their log lines, which must not carry tokens
 * or numbers.
 */
#include <string>
#include <vector>

#include "engine/host/Java.h"
#include "support/LuaTest.h"

namespace {

using testing::Each;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::Not;

// Written by operations that need the singleton when Init has not run; compared exactly, so it
// must match the handler's text.
constexpr const char* NoSingleton = "号码认证单例对象为空";

// Holds the reading position in the journal and the Lua helpers. Java is not started in SetUp, so
// a test can check the handler without it.
class QuickpassTest : public Testing::LuaTest {
protected:
    void SetUp() override {
        // Q and make are globals because a local would end with this chunk, and later Run calls
        // need them. make creates an object of type T and copies the given fields; a field left
        // out keeps its default.
        Run(R"(
            Q = SDKS.QuickpassHandler
            function make(T, fields)
                local made = T()
                for field, value in pairs(fields) do made[field] = value end
                return made
            end
        )");
    }

    /// A running activity and the SDK's singleton, started.
    void StartSdk() {
        // The order matters: the host class can only be found once Java runs, and Init needs the
        // activity that install provides.
        Engine::Java::Start(XF_TEST_CLASSPATH, {"-Xcheck:jni"});
        Engine::JavaClass::Find("hostdouble.LoginActivity")->CallStatic("install");
        Run("Q.Init('business', 3000, false)");
        // Skips the calls made by Init, so a test's first look shows only its own.
        NewCalls();
    }

    /// What the host was asked since the last look, one entry per call.
    std::string NewCalls() {
        const std::string all =
            Engine::JavaClass::Find("hostdouble.Journal")->CallStaticString("read").value_or("<null>");
        // The journal only grows, so what follows the last position is new. The minimum keeps the
        // start within the text, since substr throws when it lies past the end.
        std::string fresh = all.substr(std::min(seen, all.size()));
        seen = all.size();
        // Entries are joined by semicolons, so all but the very first part begin with one. After
        // "a()" has been read, "a();b()" leaves ";b()", which becomes "b()".
        if (!fresh.empty() && fresh.front() == ';') fresh.erase(0, 1);
        return fresh;
    }

    /// Makes the SDK answer, or click, from a thread of its own, and lets the answer arrive.
    void Sdk(const std::string& what) {
        // A named variable, because the call below takes its address together with a count of one.
        const Engine::JavaValue argument = what;
        Engine::JavaClass::Find("com.netease.nis.quicklogin.QuickLogin")->CallStatic("answer", {&argument, 1});
        // The answer is made on another thread and is handled only when frames run, so without
        // this the log would still be empty.
        Testing::StepFrames();
    }

    // The number of journal characters already returned, not the number of calls.
    size_t seen = 0;
};

TEST_F(QuickpassTest, BeforeInitEveryOperationLogsTheMissingSingletonAndDoesNothing) {
    // Without the singleton the operations return normally: verification reads as off, the token
    // stays nil and finished stays false. Six operations are called but five lines expected, so
    // one of them writes nothing.
    Run(R"(
        Q.PreFetchNumber()
        Q.OnPassLogin()
        Q.CloseLoginAuthView()
        same(Q.CheckVerifyEnable(), false)
        Q.SetUiConfig(SDKS.QuickpassUiConfig())
        Q.setIOSUiConfig("{}")
        same({ Q.YDToken, Q.finished }, { nil, false })
    )");
    EXPECT_THAT(Testing::TakeLog(), ElementsAre(NoSingleton, NoSingleton, NoSingleton, NoSingleton, NoSingleton));
    // Without the host's classes, starting and parsing colours are errors to the caller.
    Run(R"(
        fails("xframework.Player", Q.Init, "business", 3000, false)
        fails("android.graphics.Color", Q.ParseColor, "#ffffff")
    )");
}

TEST_F(QuickpassTest, InitStartsTheSingletonInOrderAndMayRunAgain) {
    Engine::Java::Start(XF_TEST_CLASSPATH, {"-Xcheck:jni"});
    // An activity is required even with Java running. The failed attempt reaches no SDK call, as
    // the journal below begins with the first successful Init.
    Run(R"(fails("no running activity", Q.Init, "business", 3000, false))");
    Engine::JavaClass::Find("hostdouble.LoginActivity")->CallStatic("install");
    // A second Init is not skipped: the complete sequence runs again with the new values, and a
    // timeout of 0 is passed on as it is.
    Run("Q.Init('business-1', 3000, true) Q.Init('business-2', 0, false)");
    EXPECT_EQ(NewCalls(),
              "getInstance();init(application,business-1);setDebugMode(true);setPrefetchNumberTimeout(3000);"
              "getInstance();init(application,business-2);setDebugMode(false);setPrefetchNumberTimeout(0)");
    EXPECT_THAT(Testing::TakeLog(), IsEmpty());
}

TEST_F(QuickpassTest, VerificationIsOffOnlyForNetworkAnswersFourAndFive) {
    StartSdk();
    // 3 and 6 sit right beside the two values that switch verification off, so a test by range
    // that is off by one would show.
    for (const auto& [network, enabled] :
         std::vector<std::pair<int32_t, bool>>{{0, true}, {3, true}, {4, false}, {5, false}, {6, true}}) {
        const Engine::JavaValue answer = network;
        Engine::JavaClass::Find("com.netease.nis.quicklogin.QuickLogin")->CallStatic("setNetwork", {&answer, 1});
        EXPECT_EQ(Eval<bool>("Q.CheckVerifyEnable()"), enabled) << network;
    }
    // Asks only that the network check was made with the application, not how often.
    EXPECT_THAT(NewCalls(), HasSubstr("checkNetWork(application)"));
}

// Every way a login or a number can come back: the line says only that it came, the token, the access code and the
// number stay out of the log, and a token's answer closes the login page.
TEST_F(QuickpassTest, NoAnswerOfAnyLoginPathWritesItsTokenCodeOrNumber) {
    // The loop below relies on NewCalls starting empty here, since the first path compares its
    // calls exactly.
    StartSdk();
    // One way a request can end: the Lua function to call, the answer the SDK is told to give, the
    // single log line expected and the host calls from request to answer.
    struct Path {
        const char* request;
        const char* answer;
        const char* line;
        const char* calls;
    };
    // A token and a token error both close the login page with quitActivity, while a cancel does
    // not. An error's reason is appended without a separator, so "no operator" gives
    // "onGetTokenErrorno operator".
    for (const Path& path : std::vector<Path>{
             {"OnPassLogin", "token", "onGetTokenSuccess", "onePass();quitActivity()"},
             {"OnPassLogin", "tokenError", "onGetTokenErrorno operator", "onePass();quitActivity()"},
             {"OnPassLogin", "cancel", "onCancelGetToken", "onePass()"},
             {"PreFetchNumber", "number", "onGetMobileNumberSuccess", "prefetchMobileNumber()"},
             {"PreFetchNumber", "numberError", "onGetMobileNumberErrortimed out", "prefetchMobileNumber()"},
         }) {
        Run(std::string("Q.") + path.request + "()");
        Sdk(path.answer);
        EXPECT_THAT(Testing::TakeLog(), ElementsAre(path.line)) << path.answer;
        EXPECT_EQ(NewCalls(), path.calls) << path.answer;
        // A listener is let go once it has answered: a second answer is not heard.
        Sdk(path.answer);
        EXPECT_THAT(Testing::TakeLog(), IsEmpty()) << path.answer;
    }
    // The listeners, called from Lua, keep the same silence.
    Run(R"(
        SDKS.QuickpassCallback():onGetTokenSuccess("marked-token", "marked-access")
        SDKS.QuickpassCallback():onGetTokenError("marked-token", "refused")
        SDKS.QuickpassPreCallback():onGetMobileNumberSuccess("marked-token", "marked-phone")
        SDKS.QuickpassPreCallback():onGetMobileNumberError("marked-token", nil)
    )");
    const std::vector<std::string> lines = Testing::TakeLog();
    EXPECT_THAT(lines, ElementsAre("onGetTokenSuccess", "onGetTokenErrorrefused", "onGetMobileNumberSuccess",
                                   "onGetMobileNumberError"));
    // Catches a marked text anywhere in a line, whichever argument it came from.
    EXPECT_THAT(lines, Each(Not(HasSubstr("marked"))));
}

TEST_F(QuickpassTest, EverySettingReachesTheBuilderInOrder) {
    StartSdk();
    // The number in most values is the setting's place in the order, so two swapped setters show
    // at once: navBackIconWidth is fourth and holds 4, and colours carry the place in hex, so
    // loginBtnTextColor, the 37th, is "#000025". privacyState is set to false because only false
    // produces a call. privacyDialogSize uses 12.5 to show that the fraction survives.
    Run(R"(
        Q.SetUiConfig(make(SDKS.QuickpassUiConfig, {
            statusBarColor = "#000001", isStatusBarDarkColor = true, navBackIcon = "s3", navBackIconWidth = 4,
            navBackIconHeight = 5, navBackIconGravity = 6, isHideBackIcon = true, navHeight = 8,
            navBackgroundColor = "#000009", navTitle = "s10", navTitleSize = 11, isNavTitleBold = true,
            navTitleColor = "#00000d", isHideNav = true, logoIconName = "s15", logoWidth = 16, logoHeight = 17,
            logoTopYOffset = 18, logoBottomYOffset = 19, logoXOffset = 20, isHideLogo = true,
            maskNumberColor = "#000016", maskNumberSize = 23, maskNumberDpSize = 24, maskNumberTopYOffset = 25,
            maskNumberBottomYOffset = 26, maskNumberXOffset = 27, sloganSize = 28, sloganDpSize = 29,
            sloganColor = "#00001e", sloganTopYOffset = 31, sloganBottomYOffset = 32, sloganXOffset = 33,
            loginBtnText = "s34", loginBtnTextSize = 35, loginBtnTextDpSize = 36, loginBtnTextColor = "#000025",
            loginBtnWidth = 38, loginBtnHeight = 39, loginBtnBackgroundRes = "s40", loginBtnTopYOffset = 41,
            loginBtnBottomYOffset = 42, loginBtnXOffset = 43, privacyTextColor = "#00002c",
            privacyProtocolColor = "#00002d", privacySize = 46, privacyDpSize = 47, privacyTopYOffset = 48,
            privacyBottomYOffset = 49, privacyTextMarginLeft = 50, privacyMarginLeft = 51,
            privacyMarginRight = 52, privacyState = false, isHidePrivacySmh = true,
            isHidePrivacyCheckBox = true, isPrivacyTextGravityCenter = true, checkBoxGravity = 57,
            checkBoxWith = 58, checkBoxHeight = 59, checkedImageName = "s60", unCheckedImageName = "s61",
            privacyTextStart = "s62", protocolText = "s63", protocolLink = "s64", protocol2Text = "s65",
            protocol2Link = "s66", protocol3Text = "s67", protocol3Link = "s68", privacyTextEnd = "s69",
            protocolNavTitleCm = "s70", protocolNavTitleCu = "s71", protocolNavTitleCt = "s72",
            protocolNavBackIcon = "s73", protocolNavHeight = 74, protocolNavTitleColor = "#00004b",
            protocolNavTitleSize = 76, protocolNavTitleDpSize = 77, protocolNavBackIconWidth = 78,
            protocolNavBackIconHeight = 79, protocolNavColor = "#000050", backgroundImage = "s81",
            backgroundGif = "s82", backgroundVideo = "s83", backgroundVideoImage = "s84",
            enterAnimation = "s85", exitAnimation = "s86", isLandscape = true, isDialogMode = true,
            dialogWidth = 89, dialogHeight = 90, dialogX = 91, dialogY = 92, isBottomDialog = true,
            isProtocolDialogMode = true, isPrivacyDialogAuto = true, privacyDialogText = "s96",
            privacyDialogSize = 12.5, iShowLoading = true, backPressedAvailable = true,
        }))
    )");
    // Colours arrive as signed 32-bit values with full alpha: "#000009" is 0xFF000009, which reads
    // as -16777207. Some settings are merged into one call: the three protocol titles, the video
    // with its image, the two animations, and the six dialog values. The click listener, the build
    // and the install must come last, as the built page holds what was set before.
    EXPECT_EQ(
        NewCalls(),
        "setStatusBarColor(-16777215);setStatusBarDarkColor(true);setNavigationIcon(s3);"
        "setNavigationBackIconWidth(4);setNavigationBackIconHeight(5);setNavigationIconGravity(6);"
        "setHideNavigationBackIcon(true);setNavigationHeight(8);setNavigationBackgroundColor(-16777207);"
        "setNavigationTitle(s10);setNavTitleSize(11);setNavTitleBold(true);setNavigationTitleColor(-16777203);"
        "setHideNavigation(true);setLogoIconName(s15);setLogoWidth(16);setLogoHeight(17);setLogoTopYOffset(18);"
        "setLogoBottomYOffset(19);setLogoXOffset(20);setHideLogo(true);setMaskNumberColor(-16777194);"
        "setMaskNumberSize(23);setMaskNumberDpSize(24);setMaskNumberTopYOffset(25);setMaskNumberBottomYOffset(26);"
        "setMaskNumberXOffset(27);setSloganSize(28);setSloganDpSize(29);setSloganColor(-16777186);"
        "setSloganTopYOffset(31);setSloganBottomYOffset(32);setSloganXOffset(33);setLoginBtnText(s34);"
        "setLoginBtnTextSize(35);setLoginBtnTextDpSize(36);setLoginBtnTextColor(-16777179);setLoginBtnWidth(38);"
        "setLoginBtnHeight(39);setLoginBtnBackgroundRes(s40);setLoginBtnTopYOffset(41);setLoginBtnBottomYOffset(42);"
        "setLoginBtnXOffset(43);setPrivacyTextColor(-16777172);setPrivacyProtocolColor(-16777171);"
        "setPrivacySize(46);setPrivacyDpSize(47);setPrivacyTopYOffset(48);setPrivacyBottomYOffset(49);"
        "setPrivacyTextMarginLeft(50);setPrivacyMarginLeft(51);setPrivacyMarginRight(52);setPrivacyState(false);"
        "setHidePrivacySmh(true);setHidePrivacyCheckBox(true);setPrivacyTextGravityCenter(true);"
        "setCheckBoxGravity(57);setPrivacyCheckBoxWidth(58);setPrivacyCheckBoxHeight(59);setCheckedImageName(s60);"
        "setUnCheckedImageName(s61);setPrivacyTextStart(s62);setProtocolText(s63);setProtocolLink(s64);"
        "setProtocol2Text(s65);setProtocol2Link(s66);setProtocol3Text(s67);setProtocol3Link(s68);"
        "setPrivacyTextEnd(s69);setProtocolPageNavTitle(s70,s71,s72);setProtocolPageNavBackIcon(s73);"
        "setProtocolPageNavHeight(74);setProtocolPageNavTitleColor(-16777141);setProtocolPageNavTitleSize(76);"
        "setProtocolPageNavTitleDpSize(77);setProtocolPageNavBackIconWidth(78);setProtocolPageNavBackIconHeight(79);"
        "setProtocolPageNavColor(-16777136);setBackgroundImage(s81);setBackgroundGif(s82);"
        "setBackgroundVideo(s83,s84);setActivityTranslateAnimation(s85,s86);setLandscape(true);"
        "setDialogMode(true,89,90,91,92,true);setProtocolDialogMode(true);setPrivacyDialogAuto(true);"
        "setPrivacyDialogText(s96);setPrivacyDialogTextSize(12.5);setLoadingVisible(true);"
        "setBackPressedAvailable(true)"
        ";setClickEventListener(true);build(application);setUnifyUiConfig()");
}

// An unset page sends only the settings that always go; each case adds or takes away what it says.
TEST_F(QuickpassTest, UnsetSettingsStayAwayAndPairedOnesNeedTheirPartners) {
    StartSdk();
    // The tail shared by the cases below. These flags and the dialog text size are sent even at
    // false and zero, so they appear for a page on which nothing was set.
    const std::string always =
        "setProtocolDialogMode(false);setPrivacyDialogAuto(false);setPrivacyDialogTextSize(0.0);"
        "setLoadingVisible(false);setBackPressedAvailable(false);setClickEventListener(true);build(application);"
        "setUnifyUiConfig()";
    // The settings are Lua table fields, pasted into the call to make; the calls are the complete
    // journal expected for that page.
    struct Case {
        const char* settings;
        std::string calls;
    };
    // Being unset is not the same as being empty: a '' title and a size of -1 are both sent. Two
    // of the three protocol titles send nothing, and neither does a video image or an exit
    // animation alone, whereas a video without its image goes out with null. Dialog mode sends its
    // sizes even when they are zero. The last case writes out the tail because its dialog text
    // size of 0.5 changes a value inside it.
    for (const Case& setting : std::vector<Case>{
             {"", "setPrivacyState(false);" + always},
             {"privacyState = true", always},
             {"navTitle = '', navTitleSize = -1",
              "setNavigationTitle();setNavTitleSize(-1);setPrivacyState(false);" + always},
             {"privacyState = true, protocolNavTitleCm = 'a', protocolNavTitleCu = 'b'", always},
             {"privacyState = true, backgroundVideo = 'v'", "setBackgroundVideo(v,null);" + always},
             {"privacyState = true, backgroundVideoImage = 'i', exitAnimation = 'x'", always},
             {"privacyState = true, isDialogMode = true", "setDialogMode(true,0,0,0,0,false);" + always},
             {"privacyState = true, statusBarColor = '#ff0000', privacyDialogSize = 0.5",
              "setStatusBarColor(-65536);setProtocolDialogMode(false);setPrivacyDialogAuto(false);"
              "setPrivacyDialogTextSize(0.5);setLoadingVisible(false);setBackPressedAvailable(false);"
              "setClickEventListener(true);build(application);setUnifyUiConfig()"},
         }) {
        // The pages are set one after another on the same singleton; each gets a new config
        // object, so no setting carries over from the case before.
        Run(std::string("Q.SetUiConfig(make(SDKS.QuickpassUiConfig, {") + setting.settings + "}))");
        EXPECT_EQ(NewCalls(), setting.calls) << setting.settings;
    }
}

TEST_F(QuickpassTest, ARejectedColourIsAnErrorAndInstallsNothing) {
    StartSdk();
    // "#00ff00" becomes 0xFF00FF00, which is -16711936 as a signed value. A text that cannot be
    // parsed raises the host's own message out of SetUiConfig.
    Run(R"(
        same(Q.ParseColor("#00ff00"), -16711936)
        local config = SDKS.QuickpassUiConfig()
        config.navTitleColor = "blue-ish"
        fails("Unknown color blue-ish", Q.SetUiConfig, config)
    )");
    // Rules out only the install. Setters called before the bad colour was met may be in the
    // journal.
    EXPECT_THAT(NewCalls(), Not(HasSubstr("setUnifyUiConfig")));
}

TEST_F(QuickpassTest, WidgetsBecomeViewsPlacedInPixelsAndTellTheirClicks) {
    StartSdk();
    // The five widgets cover the choices made for each view. The second has no viewId, the third
    // has a text that an image cannot show, and the last two have an unknown type and no type at
    // all, so neither may become a view.
    Run(R"(
        local function widget(fields) return make(SDKS.Widget, fields) end
        local config = SDKS.QuickpassUiConfig()
        config.privacyState = true
        config.widgets = {
            -- Neither left nor right: centred; no width: wrapped.
            widget({ viewId = "ok", type = "Button", text = "Go", height = 40, isGravityCenter = true,
                     textSize = 14.5, textColor = "#000001" }),
            widget({ type = "TextView", left = 3, top = 5, right = 1, bottom = 2, width = 10 }),
            widget({ viewId = "logo", type = "ImageView", text = "unused", left = 4, backgroundColor = "#102030",
                     backgroundImage = "ic_logo" }),
            widget({ viewId = "odd", type = "Slider", text = "x" }),
            widget({ viewId = "none" }),
        }
        Q.SetUiConfig(config)
    )");
    // Lengths are multiplied by the density and halves go up: a left margin of 3 is 7.5 and
    // becomes 8, a top margin of 5 is 12.5 and becomes 13, a height of 40 is 100. An unset width
    // or height shows as -2. Without a viewId no tag is set and the view is added under null. The
    // image's text is ignored, and the colour "#102030" becomes -15720400. Views are added after
    // the page settings but before the build.
    EXPECT_EQ(
        NewCalls(),
        "setProtocolDialogMode(false);setPrivacyDialogAuto(false);setPrivacyDialogTextSize(0.0);"
        "setLoadingVisible(false);setBackPressedAvailable(false);setClickEventListener(true);"
        // Density 2.5: a length of 1 is 3 pixels, 2 is 5, 3 is 8.
        "new Button(activity);Button.setText(Go);Button.setGravity(17);Button.setTextSize(14.5);"
        "Button.setTextColor(-16777215);Button.setTag(ok);Button.setLayoutParams(-2x100 rules 14 margins 0 0 0 0);"
        "addCustomView(Button,ok,0,true);"
        "new TextView(activity);TextView.setText();"
        "TextView.setLayoutParams(25x-2 rules 9/15 11/15 12/15 margins 8 13 3 5);"
        "addCustomView(TextView,null,0,true);"
        "new ImageView(activity);ImageView.setTag(logo);ImageView.setLayoutParams(-2x-2 rules 9/15 margins 10 0 0 0);"
        "ImageView.setBackgroundColor(-15720400);getIdentifier(ic_logo,drawable,xframework.player);"
        "ImageView.setBackground(drawable 107);addCustomView(ImageView,logo,0,true);"
        "build(application);setUnifyUiConfig()");

    // The views are addressed by their place among those added, which puts the logo at 2. The one
    // without a viewId still reports its click, with nothing after the fixed text.
    Sdk("pageClick");
    Sdk("view:0");
    Sdk("view:1");
    Sdk("view:2");
    EXPECT_THAT(Testing::TakeLog(), ElementsAre("被点击的view为：3协议复选框状态为：1", "自定义view被点击ok",
                                                "自定义view被点击", "自定义view被点击logo"));
    // The listener also works when created and called from Lua. Different numbers from the page
    // click above show that both values in the line come from the arguments.
    Run("SDKS.ClickEventListener():onClick(1, 0)");
    EXPECT_THAT(Testing::TakeLog(), ElementsAre("被点击的view为：1协议复选框状态为：0"));
}

}  // namespace
