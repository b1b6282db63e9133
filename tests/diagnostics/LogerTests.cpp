/*
 * Runs Lua scripts against XFramework.Loger and then checks from C++ what reached the engine's
 * log. A script runs to its end before the log is taken, so each expected list gives the lines of
 * one type in the order of the calls.
 */
#include "support/LuaTest.h"

using Engine::LogType;
using testing::ElementsAre;
using testing::IsEmpty;

namespace {

using Loger = Testing::LuaTest;

TEST_F(Loger, OrdinaryLinesAndWarningsPassOnlyWhileEnabledAndErrorsAlways) {
    Run(R"(
        local Loger = XFramework.Loger
        same(Loger.logEnabled, false)
        for _, enabled in ipairs {false, true} do
            Loger.logEnabled = enabled
            local mark = tostring(enabled)
            Loger.Log(mark)
            Loger.LogFormat("{0} {1}", "format", mark)
            Loger.LogWarning(mark)
            Loger.LogWarningFormat("{1}:{0}", mark, 2.5)
            Loger.LogError(mark)
            Loger.LogErrorFormat("{0}/{0} {{{1}}}", mark, 7)
        end
    )");
    // While logEnabled is false, the plain and warning calls leave no trace. In "{0}/{0} {{{1}}}"
    // a doubled brace stands for one brace, so the argument 7 is written as {7}.
    EXPECT_THAT(Testing::TakeLog(LogType::Log), ElementsAre("true", "format true"));
    EXPECT_THAT(Testing::TakeLog(LogType::Warning), ElementsAre("true", "2.5:true"));
    EXPECT_THAT(Testing::TakeErrors(), ElementsAre("false", "false/false {7}", "true", "true/true {7}"));
}

TEST_F(Loger, MessagesAreWrittenAsTheyStandAndABadFormatIsAnError) {
    // The first call comes while logging is still off: "{5}" has no argument to take, yet it
    // raises nothing and logs nothing.
    Run(R"(
        local Loger = XFramework.Loger
        Loger.LogFormat("{5}")
        Loger.logEnabled = true
        Loger.Log("{0} stays {")
        Loger.Log(12)
        Loger.Log(nil)
        Loger.Log(Engine.Vector3(1, 2, 3))
        Loger.LogFormat("{} then {}", "first", "second")
        fails("cannot fill in \"{2}\"", Loger.LogFormat, "{2}", 1)
        fails("cannot fill in", Loger.LogErrorFormat, "{", 1)
    )");
    EXPECT_THAT(Testing::TakeLog(LogType::Log),
                ElementsAre("{0} stays {", "12", "nil", "(1, 2, 3)", "first then second"));
    EXPECT_THAT(Testing::TakeLog(), IsEmpty());
}

}  // namespace
