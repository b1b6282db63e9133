/*
 * Drives the SDK bridge from Lua scripts and checks what comes out: the Java calls noted in a
 * journal, the log lines and the errors. Commands leave Lua as JSON text through callBridgeMgr and
 * end in a static Java method; answers come back through methods of the SDK instance to delegates
 * that Lua sets. Tests that need Java start it themselves, so that the rest can check what happens
 * without it.
 */
#include <string>

#include "engine/base/Application.h"
#include "engine/host/Java.h"
#include "support/LuaTest.h"

namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

// The whole error line, compared exactly: a change to its wording or to the class name breaks the
// test that expects it.
constexpr const char* Missing = "Java 检查该类是否存在 :: com.RaVezedara.BridgeMgr";

class SDKPlatformTest : public Testing::LuaTest {
protected:
    // Kept out of SetUp because some tests need a script to run before Java exists. The option
    // makes the Java machine check JNI calls, which exposes misuse that might otherwise pass
    // unnoticed.
    void StartJava() { Engine::Java::Start(XF_TEST_CLASSPATH, {"-Xcheck:jni"}); }
    // A global, since a local would end with this chunk and the later Run calls of a test could
    // not see it.
    void SetUp() override { Run("SDK = SDKS.SDKPlatform"); }
};

// An absent result becomes "<null>", so it cannot pass for the empty journal that one test
// expects.
std::string Read(const char* className, const char* method) {
    return Engine::JavaClass::Find(className)->CallStaticString(method).value_or("<null>");
}

TEST_F(SDKPlatformTest, WithoutTheHostClassItLogsTheMissingClassAndCallsNothing) {
    Run(R"(
        SDK.Init()
        same(SDK.instance.name, "SDKPlatform")
        same(Engine.SceneObject.Find("SDKPlatform") ~= nil, true)
        SDK.callBridgeMgr('{"type":"ping","data":"x"}')
        SDK.Quit()
    )");
    // Init, a command and Quit have all run by now, yet the error appears just once.
    EXPECT_THAT(Testing::TakeErrors(), ElementsAre(Missing));
    EXPECT_THAT(Testing::TakeLog(Engine::LogType::Log),
                ElementsAre("SDKPlatform ===>callCommonMgr", "SDKPlatform ===>json.type==ping",
                            "SDKPlatform ===>json.data==x"));
}

TEST_F(SDKPlatformTest, CommandsCallTheNamedStaticMethodWithTheirDataOrWithout) {
    StartJava();
    Run(R"(
        SDK.Init()
        SDK.callBridgeMgr('{"type":"ping"}')
        SDK.callBridgeMgr('{"type":"ping","data":""}')
        SDK.callBridgeMgr('{"data":"中文😀","type":"ping","other":1}')
        SDK.callBridgeMgr('{"type":"ping","data":null}')
        SDK.Quit()
    )");
    // Absent and null data both call the method without an argument, while an empty string is
    // still an argument and gives ping([]). The third command shows that field order and unknown
    // fields do not matter. Its emoji lies outside the basic plane, where JNI's modified UTF-8
    // differs from the standard form, so handing the bytes over unconverted would not keep it.
    EXPECT_EQ(Read("hostdouble.Journal", "read"), "ping();ping([]);ping([中文😀]);ping();exit()");
    const auto lines = Testing::TakeLog(Engine::LogType::Log);
    EXPECT_THAT(lines, testing::Contains("SDKPlatform ===>json.data==中文😀"));
    // Contains compares whole lines here, so only the command with empty data can match.
    EXPECT_THAT(lines, testing::Contains("SDKPlatform ===>json.data=="));
}

TEST_F(SDKPlatformTest, ScriptsReadCommandsAndMayPointTheBridgeElsewhere) {
    StartJava();
    // Init fills brMgr, which is nil before. A ping sent while it is nil again raises no error and
    // leaves no journal entry. The name is put back before Quit, whose exit() is then the only
    // call noted.
    Run(R"(
        same(SDK.BridgeClassStr, "com.RaVezedara.BridgeMgr")
        same(SDK.brMgr, nil)
        SDK.Init()
        same(SDK.brMgr, "com.RaVezedara.BridgeMgr")
        local command = SDKS.MayJson.Parse('{"data":"中文","type":"ping","other":1}')
        same({ command.type, command.data }, { "ping", "中文" })
        fails("JSON object", SDKS.MayJson.Parse, "[]")
        SDK.brMgr = nil
        SDK.callBridgeMgr('{"type":"ping"}')
        same(SDK.brMgr, nil)
        SDK.brMgr = "com.RaVezedara.BridgeMgr"
        SDK.Quit()
    )");
    EXPECT_EQ(Read("hostdouble.Journal", "read"), "exit()");
}

TEST_F(SDKPlatformTest, BadCommandsAndHostExceptionsAreErrorsToLua) {
    StartJava();
    // The four texts fail in different ways: not JSON, an array, a bare string, and an object
    // whose type is a number.
    Run(R"(
        SDK.Init()
        for _, text in ipairs({ "nope", "[1]", '"ping"', '{"type":3}' }) do
            fails("bridge command", SDK.callBridgeMgr, text)
        end
    )");
    // Nothing is logged or called for a command that cannot be read.
    EXPECT_THAT(Testing::TakeLog(Engine::LogType::Log), IsEmpty());
    // This command can be read, so the error comes from the host's side and must still reach pcall
    // as a Lua error.
    Run(R"(fails("refused 1", SDK.callBridgeMgr, '{"type":"broken","data":"1"}'))");
    EXPECT_EQ(Read("hostdouble.Journal", "read"), "");
}

// Every answer writes its line first, and reaches its delegate, when Lua has set one, with the very string.
TEST_F(SDKPlatformTest, AnswersReachTheirDelegatesUnchanged) {
    // The order of pairs is not fixed, so each round clears its delegate and starts a new list.
    // "early" arrives before a delegate is set and must be neither an error nor delivered later.
    // Storing nil adds nothing to the list, so the last call shows only that nil raises no error
    // and does not turn into a string.
    Run(R"(
        SDK.Init()
        local answers = {
            onCallback_onAuthorize = "onAuthorize", onCallback_GetChannel = "onGetChannel",
            onCallback_CustomAntiAddiction = "onCustomAntiAddiction", onCallback_TapTapLogin = "onTapTapLogin",
            onCallback_getIPhoneInfo = "onIPhoneInfo", onCallback_agreToggle = "onAgreToggle",
            onCallback_jurisdiction = "onJurisdiction", onCallback_RewardVideo = "onRewardVideo",
            onCallback_onGetTAIPhoneInfoCallback = "onGetTAIPhoneInfoCallback",
            onCallback_onBackCallback = "onBackCallback", onCallback_getSensitive = "onGetSensitive",
        }
        for method, delegate in pairs(answers) do
            SDK.instance[method](SDK.instance, "early")
            local heard = {}
            SDK[delegate] = function(text) heard[#heard + 1] = text end
            SDK.instance[method](SDK.instance, "中文😀")
            SDK.instance[method](SDK.instance, "")
            SDK.instance[method](SDK.instance, nil)
            same(heard, { "中文😀", "" })
            SDK[delegate] = nil
        end
    )");
    Testing::TakeErrors();
}

TEST_F(SDKPlatformTest, AnswerLinesAreExactAndTheSensitiveLineNeedsADelegate) {
    // The second call has no delegate and gives one line; the third has one and gives two. None of
    // the lines contains the answer's text.
    Run(R"(
        SDK.Init()
        SDK.instance:onCallback_CustomAntiAddiction("a")
        SDK.instance:onCallback_getSensitive("b")
        SDK.onGetSensitive = function() end
        SDK.instance:onCallback_getSensitive("c")
    )");
    Testing::TakeErrors();
    EXPECT_THAT(Testing::TakeLog(Engine::LogType::Log),
                ElementsAre("SDKPlatform ===>onJava_customAntiAddiction", "SDKPlatform ===>onCallback_getSensitive",
                            "SDKPlatform ===>onCallback_getSensitive",
                            "SDKPlatform ===>onCallback_getSensitive -- onGetSensitive != null"));
}

TEST_F(SDKPlatformTest, AnAnswerSentFromAJavaThreadComesBackToLuaOnTheMainThread) {
    StartJava();
    // The list must still be empty straight after the command, which shows that the answer waits
    // for a frame instead of running Lua from the Java thread.
    Run(R"(
        SDK.Init()
        heard = {}
        SDK.onAuthorize = function(text) heard[#heard + 1] = text end
        SDK.callBridgeMgr('{"type":"authorize","data":"中文😀"}')
        same(heard, {})
        step()
        same(heard, { "marked-token:中文😀" })
    )");
    // The answer's line says only that it came: the token is nowhere in the log.
    const auto lines = Testing::TakeLog();
    EXPECT_THAT(lines, testing::Contains("SDKPlatform ===>onCallback_onAuthorize"));
    EXPECT_THAT(lines, testing::Each(testing::Not(HasSubstr("marked-token"))));
}

TEST_F(SDKPlatformTest, RestartMakesTheHostCallsInOrderAndQuitsInTheEditor) {
    StartJava();
    // Without this call the restart would stop with "no current activity", as the next test shows.
    Engine::JavaClass::Find("hostdouble.Journal")->CallStatic("install");
    Run("SDKS.SDKPlatform.RestartAndroid()");
    // The order matters: the new activity has to be started before the old one finishes, and the
    // kill comes last because nothing after it could run in a real process.
    EXPECT_EQ(Read("hostdouble.Journal", "read"),
              "getPackageManager();getLaunchIntentForPackage(" + Engine::Application::identifier +
                  ");setFlags(268468224);startActivity(" + Engine::Application::identifier +
                  ");finish();myPid();killProcess(4242)");
    EXPECT_FALSE(Engine::Application::quitStatus());

    // The same script call now takes the editor's branch, which quits with status 0.
    Engine::Application::platform = Engine::RuntimePlatform::WindowsEditor;
    Run("SDKS.SDKPlatform.RestartAndroid()");
    EXPECT_EQ(Engine::Application::quitStatus(), 0);
}

TEST_F(SDKPlatformTest, RestartWithoutARunningActivityIsAnError) {
    // The case without Java has to come first, since nothing here stops Java once it has started.
    Run(R"(fails("no Java player class", SDKS.SDKPlatform.RestartAndroid))");
    StartJava();
    Run(R"(fails("no current activity", SDKS.SDKPlatform.RestartAndroid))");
}

}  // namespace
