/*
 * Checks when waits started from Lua call back, what ends them early and which object hosts them,
 * and then how MonoThread works through queued C++ routines. The Lua chunks note names or frame
 * numbers while step() advances the frames, and same() compares the notes with the expected ones.
 * Waits run on a host object: Init() makes the regular one, and a fallback appears when a host is
 * needed and none is alive. The MonoThread part records the begin and end of its routines, which
 * shows both their order and the frame in which one takes over from another.
 */
#include "core/CoroutineService.h"
#include "core/MonoThread.h"
#include "engine/world/SceneObject.h"
#include "engine/world/Scenes.h"
#include "support/LuaTest.h"

using namespace Engine;
using testing::AllOf;
using testing::ElementsAre;
using testing::HasSubstr;

namespace {

// C is a Lua global rather than a local, because each Run() call in a test is a chunk of its own
// and has to find it again.
class RoutineHost : public Testing::LuaTest {
protected:
    explicit RoutineHost(bool init = true) {
        Run("C = XFramework.Service.CoroutineService");
        if (init) Run("C.Init()");
    }
};

// The test framework constructs a fixture without arguments, so leaving out C.Init() needs a
// derived class that passes false.
class RoutineHostBeforeInit : public RoutineHost {
protected:
    RoutineHostBeforeInit() : RoutineHost(false) {}
};

// A count of 0 or less calls back before WaitForFrames returns, hence "at once" in frame 0. Other
// waits count from the frame that starts them: "next" comes in frame 1, and the waits it starts
// there come in frame 2, also the one started at the end of frame 1. Within a frame, routine steps
// run in the order the waits were started, so "frames 2" precedes the ones nested in "next".
TEST_F(RoutineHost, EachWaitCallsBackInItsFrameAndNeverInTheOneItStartedIn) {
    Run(R"(
        local start, heard = Engine.Time.frameCount, {}
        local function note(name) heard[#heard + 1] = {name, Engine.Time.frameCount - start} end
        for _, n in ipairs {0, -3, 1, 2} do
            local returned = false
            C.WaitForFrames(n, function() note("frames " .. n .. (returned and "" or " at once")) end)
            returned = true
        end
        C.WaitForNextFrame(function()
            note("next")
            C.WaitForNextFrame(function() note("next from a routine step") end)
            C.WaitForFrames(1, function() note("one frame from a routine step") end)
            C.WaitForEndOfFrame(function()
                note("end of frame")
                C.WaitForNextFrame(function() note("next from the end of a frame") end)
            end)
        end)
        step(4)
        same(heard, {
            {"frames 0 at once", 0}, {"frames -3 at once", 0},
            {"frames 1", 1}, {"next", 1}, {"end of frame", 1},
            {"frames 2", 2}, {"next from a routine step", 2}, {"one frame from a routine step", 2},
            {"next from the end of a frame", 2},
        })
    )");
}

// The waits are started in the reverse of the order in which they must be heard, so the result
// can't come from the starting order. The frame length of 0.02 s brings exactly one fixed step
// into the frame.
TEST_F(RoutineHost, FixedStepsComeBeforeTheRoutineStepAndTheEndOfTheFrameAfterIt) {
    Run(R"(
        local heard = {}
        C.WaitForEndOfFrame(function() heard[#heard + 1] = "end of frame" end)
        C.WaitForNextFrame(function() heard[#heard + 1] = "next frame" end)
        C.WaitForFixedUpdate(function() heard[#heard + 1] = "fixed step" end)
        step(1, 0.02)
        same(heard, {"fixed step", "next frame", "end of frame"})
    )");
}

// Four frames of 0.1 s make 0.4 s, too little for either wait. The real-time wait ends in frame 5,
// at 0.5 s, although the time scale is 0. The scaled one has gained nothing by frame 10; once the
// scale is 1 it needs five more frames and ends in frame 15.
TEST_F(RoutineHost, ScaledWaitsStandStillAtTimeScaleZeroAndRealTimeOnesDoNot) {
    Run(R"(
        local start, heard = Engine.Time.frameCount, {}
        Engine.Time.timeScale = 0
        C.WaitForSeconds(0.5, function() heard.scaled = Engine.Time.frameCount - start end)
        C.WaitForSecondsRealtime(0.5, function() heard.real = Engine.Time.frameCount - start end)
        step(4, 0.1)
        same(heard, {})
        step(6, 0.1)
        same(heard, {real = 5})
        Engine.Time.timeScale = 1
        step(4, 0.1)
        same(heard, {real = 5})
        step(1, 0.1)
        same(heard, {real = 5, scaled = 15})
    )");
}

// Starting a wait asks nothing, as the zero counts before the first step show. The first predicate
// turns true when asked in frame 3, the second turns false in frame 2. The counts stay at 3 and 2
// through frame 5, so a met condition isn't asked again. A missing predicate raises an error at
// the call instead of in a later frame.
TEST_F(RoutineHost, ConditionsAreAskedOnceAFrameFromTheNextFrameOn) {
    Run(R"(
        local start, asked, heard = Engine.Time.frameCount, {u = 0, w = 0}, {}
        local function at(name) return function() heard[name] = Engine.Time.frameCount - start end end
        C.WaitUntil(function() asked.u = asked.u + 1; return asked.u == 3 end, at("until"))
        C.WaitWhile(function() asked.w = asked.w + 1; return asked.w < 2 end, at("while"))
        same(asked, {u = 0, w = 0})
        step(5)
        same({asked, heard}, {{u = 3, w = 2}, {["until"] = 3, ["while"] = 2}})
        fails("needs a predicate", C.WaitUntil, nil, print)
    )");
}

// A routine runs up to its first yield inside the call that starts it, so both "begins" come
// before any step. The plain yield resumes in frame 1, and 0.1 s from there takes two frames of
// 0.05 s, so both routines end in frame 3. The callback must follow in that same frame, since no
// fourth is stepped.
TEST_F(RoutineHost, ExecuteRunsARoutineAndWaitForCoroutineCallsBackWhenItEnds) {
    Run(R"(
        local heard = {}
        local function inner(name)
            return function()
                heard[#heard + 1] = name .. " begins"
                coroutine.yield()
                coroutine.yield(Engine.Wait.Seconds(0.1))
                heard[#heard + 1] = name .. " ends"
            end
        end
        local running = C.Execute(inner("executed"))
        assert(running.isRunning)
        C.WaitForCoroutine(inner("awaited"), function() heard[#heard + 1] = "called back" end)
        step(3, 0.05)
        assert(not running.isRunning)
        same(heard, {"executed begins", "awaited begins", "executed ends", "awaited ends", "called back"})
    )");
}

// Stopping the handle from WaitForCoroutine drops only the callback: the inner routine, started
// separately, still writes "inner" in frame 1. Stopping a finished wait or nil does nothing.
// StopAllCoroutins also reaches end-of-frame waits and a routine that would never end by itself.
// The 60 steps after it run well past the 0.5 s of the stopped wait, so a survivor would be heard.
TEST_F(RoutineHost, AStoppedWaitNeverCallsBack) {
    Run(R"(
        local heard = {}
        local function hear(name) return function() heard[#heard + 1] = name end end
        local endless = function() while true do coroutine.yield() end end

        C.StopCoroutin(C.WaitForSeconds(0.5, hear("stopped alone")))
        local kept = C.WaitForFrames(2, hear("kept"))
        local outer = C.WaitForCoroutine(function() coroutine.yield(); heard[#heard + 1] = "inner" end,
                                         hear("outer"))
        C.StopCoroutin(outer)
        step(3)
        C.StopCoroutin(kept)
        C.StopCoroutin(nil)
        same(heard, {"inner", "kept"})

        C.WaitForSeconds(0.5, hear("stopped with all"))
        C.WaitForEndOfFrame(hear("end of frame"))
        local waiting = C.WaitForCoroutine(endless, hear("never"))
        C.StopAllCoroutins()
        step(60)
        assert(not waiting.isRunning)
        same(heard, {"inner", "kept"})
    )");
}

// A routine that fails counts as ended for whoever waits on it, so "outer goes on" is heard, while
// a failing predicate ends its wait without the callback.
TEST_F(RoutineHost, AThrowingCallbackEndsItsOwnRoutineAndIsLoggedWithItsTraceback) {
    Run(R"(
        local heard = {}
        local function culprit() error("boom") end
        C.WaitForNextFrame(function() culprit() end)
        C.WaitUntil(function() error("bad predicate") end, function() heard[#heard + 1] = "never" end)
        C.WaitForCoroutine(function() coroutine.yield(); error("inner failed") end,
                           function() heard[#heard + 1] = "outer goes on" end)
        C.WaitForFrames(2, function() heard[#heard + 1] = "others go on" end)
        step(3)
        same(heard, {"outer goes on", "others go on"})
    )");
    // All three errors arise in frame 1 and are logged in the order their routines were started.
    // The name 'culprit' can come only from the traceback, as the message itself is just "boom".
    EXPECT_THAT(Testing::TakeErrors(), ElementsAre(AllOf(HasSubstr("boom"), HasSubstr("'culprit'")),
                                                   HasSubstr("bad predicate"), HasSubstr("inner failed")));
}

// The host is destroyed in frame 1 by a routine running on it, and its wait due in frame 2 is lost
// with it. The next wait mustn't use the dead host, so it gets a new one under the fallback's
// name.
TEST_F(RoutineHost, ACallbackMayDestroyTheHostAndTheNextWaitGetsAFallback) {
    Run(R"(
        local heard = {}
        local host = C.instance
        C.WaitForNextFrame(function() Engine.Destroy(host.sceneObject) end)
        C.WaitForFrames(2, function() heard[#heard + 1] = "on the old host" end)
        step(3)
        assert(not Engine.IsAlive(host))
        C.WaitForNextFrame(function() heard[#heard + 1] = "on the fallback" end)
        step()
        same(heard, {"on the fallback"})
        same(C.instance.sceneObject.name, "CoroutineExecutor")
    )");
}

// Find() doesn't see the fallback, though its name is known. The wait is started on the fallback
// before Init() changes the host, so StopAllCoroutins, which acts on the new host, leaves it
// running and it still calls back once.
TEST_F(RoutineHostBeforeInit, ReadingTheHostWithoutOneMakesOneHiddenFallbackThatInitReplaces) {
    Run(R"(
        local fallback = C.instance
        assert(C.instance == fallback and fallback.servicename == "CoroutineService")
        same(fallback.sceneObject.name, "CoroutineExecutor")
        assert(Engine.SceneObject.Find("CoroutineExecutor") == nil)
        heard = 0
        C.WaitForFrames(2, function() heard = heard + 1 end)
        C.Init()
        same(C.instance.sceneObject.name, "CoroutineService")
        C.StopAllCoroutins()
        step(2)
        same(heard, 1)
    )");
    // Init() replaces the fallback as host but doesn't destroy it: both objects remain as roots of
    // the kept scene.
    std::vector<std::string> kept;
    for (const SceneObject* root : Scenes::kept().roots()) kept.push_back(root->name());
    EXPECT_THAT(kept, ElementsAre("CoroutineExecutor", "CoroutineService"));
}

// The name is taken by value because the routine keeps using it after the call that made it has
// returned. The vector is only pointed to and has to outlive the routine. With 0 frames the
// routine ends without ever suspending.
Routine Note(std::vector<std::string>* heard, std::string name, int frames) {
    heard->push_back(name + " begins");
    for (int i = 0; i < frames; ++i) co_await NextFrame();
    heard->push_back(name + " ends");
}

// Hands on a second routine before its own first await, that is, while the Excute() call that
// started it is still busy.
Routine HandOnFromWithin(XFramework::Service::MonoThread* thread, std::vector<std::string>* heard) {
    thread->Excute(Note(heard, "handed on", 0));
    co_await NextFrame();
    heard->push_back("first ends");
}

// Routine "a" needs two frames. In the second one "a" ends, "b" runs through and "c" begins, since
// a finished routine makes way for the next without waiting for a frame. One more frame ends "c",
// which makes six notes.
TEST(MonoThread, RunsWhatItIsHandedOneAfterAnotherAndSurvivesADeactivation) {
    auto& thread = SceneObject::Create("queue").AddComponent<XFramework::Service::MonoThread>();
    std::vector<std::string> heard;
    thread.Excute(Note(&heard, "a", 2));
    thread.Excute(Note(&heard, "b", 0));
    thread.Excute(Note(&heard, "c", 1));
    EXPECT_TRUE(thread.m_runing);
    Testing::StepFrames(2);
    EXPECT_THAT(heard, ElementsAre("a begins", "a ends", "b begins", "b ends", "c begins"));
    Testing::StepFrames();
    EXPECT_FALSE(thread.m_runing);
    EXPECT_EQ(heard.size(), 6u);

    heard.clear();
    thread.Excute(Note(&heard, "d", 5));
    thread.Excute(Note(&heard, "e", 0));
    // Deactivating the object ends "d" in the middle, so "d ends" is never noted. The queue must
    // not stay blocked by it: "e" still runs, and before "f", without a frame being stepped.
    thread.sceneObject().SetActive(false);
    thread.sceneObject().SetActive(true);
    thread.Excute(Note(&heard, "f", 0));
    EXPECT_THAT(heard, ElementsAre("d begins", "e begins", "e ends", "f begins", "f ends"));
    EXPECT_FALSE(thread.m_runing);

    heard.clear();
    thread.Excute(HandOnFromWithin(&thread, &heard));
    // The first routine writes nothing before its await, so an empty list shows that the nested
    // one was queued and not started inside it.
    EXPECT_THAT(heard, testing::IsEmpty());
    Testing::StepFrames();
    EXPECT_THAT(heard, ElementsAre("first ends", "handed on begins", "handed on ends"));
}

}  // namespace
