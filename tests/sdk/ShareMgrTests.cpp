/*
 * Tests the share component from Lua against a package double. The fixture points the static
 * FindPackage hook at a factory for the double, which writes each call into the fixture's list and
 * answers before that call returns. Tests set the double's state and result between scripts, then
 * compare three records: the calls made, what the Lua handler heard, and the log.
 */
#include <fmt/format.h>
#include <fmt/ranges.h>

#include <string>
#include <vector>

#include "engine/script/Modules.h"
#include "sdk/ShareMgr.h"
#include "support/LuaTest.h"

namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::Not;

/// A share package that writes its calls down and answers inside each call with the state it is given, as a
/// package may.
struct ShareCalls : IShareSdk {
    // Not owned: the list belongs to the fixture, so it can be read whatever becomes of the
    // package.
    std::vector<std::string>* calls;
    // Read afresh at each call, so a test can change the next answer between two scripts. Both
    // keep their values until they are set again.
    int state = Success;
    Data result;
    // Set through SetResultHandlers, which has to come before the first share or authorisation,
    // because both answer through these at once.
    Result share, authorize;

    explicit ShareCalls(std::vector<std::string>* calls) : calls(calls) {}

    void SetResultHandlers(Result s, Result a) override {
        share = std::move(s);
        authorize = std::move(a);
    }
    // Needs at least one platform and answers for the first: a menu for [24, 22] is answered as
    // 24.
    void ShowPlatformList(const std::vector<int>& platforms, const Content& content, int x, int y) override {
        calls->push_back(fmt::format("menu {} {} {} at {} {}", platforms, content.imagePath, content.shareType, x, y));
        share(state, platforms.front(), result);
    }
    void Authorize(int platform) override {
        calls->push_back(fmt::format("authorize {}", platform));
        authorize(state, platform, result);
    }
    // WeChat gets no openID, which lets a test see that the component then sends an empty one. The
    // word "marked" in each secret lets one search of the log cover them all.
    Data AuthorizationData(int platform) override {
        if (platform == WeChat) return {{"token", "TOKEN-marked-1"}};
        return {{"token", "TOKEN-marked-2"}, {"openID", "OPENID-marked-3"}};
    }
    std::string AppId(int platform) override { return platform == QQ ? "qq-app" : "wechat-app"; }
    void SubmitPolicyGrantResult(bool granted) override { calls->push_back(fmt::format("consent {}", granted)); }
};

class ShareMgrTest : public Testing::LuaTest {
protected:
    ShareMgrTest() {
        // The raw pointer is taken before ownership leaves with the return, so `sdk` may be used
        // only while the component keeps its package.
        IShareSdk::FindPackage = [this] {
            auto package = std::make_unique<ShareCalls>(&calls);
            sdk = package.get();
            return package;
        };
        // Globals, so that the later scripts of a test can reach them. A share handler gets no
        // text and is noted as "shared"; an empty string counts as true in Lua, so an empty
        // authorisation answer is kept as "".
        Run(R"(
            share = Engine.SceneObject("Share"):AddComponent(ShareMgr)
            heard = {}
            hear = function(text) heard[#heard + 1] = text or "shared" end
        )");
    }
    // The hook is static and its lambda holds `this`, so leaving it set would let a later caller
    // reach a destroyed fixture.
    ~ShareMgrTest() override { IShareSdk::FindPackage = nullptr; }

    std::vector<std::string> calls;
    ShareCalls* sdk = nullptr;
};

// The package may answer before the call returns: the handler is in place by then.
TEST_F(ShareMgrTest, AShareThatIsAnsweredAtOnceReachesItsHandler) {
    Run(R"(share:Share("/pics/a.png", hear, { 24, 22 }))");
    ASSERT_NE(sdk, nullptr);
    sdk->result = {{"msg", "m"}, {"stack", "s"}};
    sdk->state = IShareSdk::Fail;
    Run(R"(share:Share("/pics/b.png", hear, { 22 }))");
    sdk->state = IShareSdk::Cancel;
    Run(R"(share:Share("/pics/c.png", hear, { 24 }))");
    // One entry for three shares: failure and cancelling are logged but do not call the handler.
    Run(R"(same(heard, { "shared" }))");
    EXPECT_THAT(calls, ElementsAre("menu [24, 22] /pics/a.png 2 at 100 100", "menu [22] /pics/b.png 2 at 100 100",
                                   "menu [24] /pics/c.png 2 at 100 100"));
    EXPECT_THAT(Testing::TakeLog(),
                ElementsAre("Share image path=/pics/a.png", "share result :{}", "Share image path=/pics/b.png",
                            "fail! throwable stack = s; error msg = m type = WeChat", "Share image path=/pics/c.png",
                            "cancel !"));
}

TEST_F(ShareMgrTest, AuthorisationAnswersCarryTheAppIdTokenAndOpenIdAndNoneIsLogged) {
    lua.AddModule("cjson", &Engine::OpenCjson);
    // Platform 6 still goes to the package and is still answered, with an empty appid and an error
    // in the log. The answers are decoded before comparing, so the order of the JSON keys does not
    // matter.
    Run(R"(
        cjson = require("cjson")
        share:Authen(24, hear)
        share:Authen(22, hear)
        share:Authen(6, hear)
    )");
    // Unlike a share, an authorisation does tell its handler about these outcomes: "cancel" here,
    // and an empty string for the failure below.
    sdk->state = IShareSdk::Cancel;
    Run(R"(share:Authen(24, hear))");
    sdk->state = IShareSdk::Fail;
    // There is no "stack" entry, so the log line shows nothing after "throwable stack =".
    sdk->result = {{"msg", "denied"}};
    Run(R"(
        share:Authen(22, hear)
        local qq = cjson.decode(heard[1])
        same(qq, { appid = "qq-app", token = "TOKEN-marked-2", openid = "OPENID-marked-3" })
        same(cjson.decode(heard[2]), { appid = "wechat-app", token = "TOKEN-marked-1", openid = "" })
        same(cjson.decode(heard[3]).appid, "")
        same({ heard[4], heard[5] }, { "cancel", "" })
    )");
    EXPECT_THAT(calls, ElementsAre("authorize 24", "authorize 22", "authorize 6", "authorize 24", "authorize 22"));
    EXPECT_THAT(Testing::TakeErrors(), ElementsAre("Unsupported platform 6"));
    const std::vector<std::string> lines = Testing::TakeLog();
    EXPECT_THAT(lines, testing::Contains("cancel !"));
    EXPECT_THAT(lines, testing::Contains("fail! throwable stack = ; error msg = denied"));
    EXPECT_THAT(lines, testing::Each(Not(HasSubstr("marked"))));
}

TEST_F(ShareMgrTest, ALaterCallReplacesTheHandlerAndAResultWithoutOneIsDropped) {
    sdk = nullptr;
    // The first two calls are answered while their handler is nil, and those answers are lost
    // without an error. The third handler hears its own answer alone.
    Run(R"(
        share:Share("/a.png", nil, { 24 })
        share:Authen(24, nil)
        share:Share("/b.png", function() heard[#heard + 1] = "second" end, { 24 })
        same(heard, { "second" })
    )");
    Testing::TakeLog();
}

TEST_F(ShareMgrTest, ConsentGoesToThePackageOfTheShareObject) {
    // The call fails until a frame has run, yet it writes its log line first, which is why that
    // line is expected twice.
    Run(R"(
        fails("no ShareMgr", ShareMgr.submit)
    )");
    Testing::StepFrames();
    Run("ShareMgr.submit()");
    EXPECT_THAT(calls, ElementsAre("consent true"));
    EXPECT_THAT(Testing::TakeLog(), ElementsAre("ShareMgr--submit", "ShareMgr--submit"));
}

TEST_F(ShareMgrTest, ThePlayersPackageIsAbsentAndNothingIsSharedOrAuthorised) {
    // Cleared before the new component is made, so "Other" finds no package. Its share gives no
    // answer, while its authorisation is answered with an empty string.
    IShareSdk::FindPackage = nullptr;
    Run(R"(
        local other = Engine.SceneObject("Other"):AddComponent(ShareMgr)
        other:Share("/a.png", hear, { 24 })
        other:Authen(24, hear)
        same(heard, { "" })
    )");
    EXPECT_THAT(Testing::TakeLog(Engine::LogType::Warning),
                ElementsAre("the share package is absent: nothing is shared or authorised",
                            "the share package is absent: nothing is shared or authorised"));
}

}  // namespace
