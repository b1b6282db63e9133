/*
 * Checks how scheduled timers are created, stepped, paused, completed, aborted and reused, for the
 * most part through Lua scripts run by the fixture. In those scripts step(n, seconds) runs n
 * frames, each frame makes one pass of ScheduleService::Update, and the callbacks note when they
 * were called for `same` to compare. Most step lengths are whole seconds or binary fractions such
 * as 0.25, so their sums can be compared exactly. Ids restart with Init, which is why literal ones
 * can be expected. The last test works in C++, with callbacks for ticks and for completion.
 */
#include "core/ScheduleService.h"
#include "engine/world/Frame.h"
#include "support/LuaTest.h"

using namespace XFramework::Service;
using namespace XFramework::Service::Schedules;
using testing::ElementsAre;
using testing::HasSubstr;

namespace {

/// Steps the service once a frame, as the application does.
class Schedules : public Testing::LuaTest {
public:
    // Registered once for the suite and not in the constructor, which runs for every test: the
    // timings below count on one pass a frame.
    static void SetUpTestSuite() { Engine::Frame::On(Engine::Frame::Phase::Animation, &ScheduleService::Update); }

    // Init gives each test a service whose next id is 1. `since` measures game time, so its
    // results are sums of step lengths, not real seconds.
    Schedules() {
        ScheduleService::Init();
        Run(R"(
            S = XFramework.Service.ScheduleService
            TimeSchedule = XFramework.Service.Schedules.TimeSchedule
            State = XFramework.Service.Schedules.ScheduleState
            function since(start) return Engine.Time.time - start end
        )");
    }
};

// Every way of creating a schedule draws from one counter, hence 1, 2, 3 across two classes.
// Dispose marks a schedule that a script still holds with sid -1. Until the next Init, stepping
// and operations on 0 or nil pass quietly, while creating a schedule or naming one raises an
// error.
TEST_F(Schedules, IdsCountFromOneInEachLifeOfTheService) {
    Run(R"(
        same(S().servicename, "ScheduleService")
        local loop
        same(S.Time(nil, 5, false, nil), 1)
        same(S.Loop(nil, 0, 0, false, false, function(s) loop = s end), 2)
        same(TimeSchedule.Start(nil, 5, false, nil), 3)
        step()
        same({loop.sid, loop.state}, {2, State.Running})

        S.Dispose()
        same({loop.sid, loop.state}, {-1, State.Disposed})
        step()
        S.Start(0)
        S.Abort(nil)
        for _, create in ipairs {
            function() S.Time(nil, 1, false, nil) end,
            function() S.Loop(nil, 1, 0, false, false, nil) end,
            function() TimeSchedule.Start(nil, 1, false, "args", nil) end,
            function() S.Complete(1) end,
            function() S.Suspend({}) end,
            function() S.Restart(1) end,
        } do
            fails("no schedules until Init", create)
        end

        S.Init()
        same(S.Time(nil, 5, false, nil), 1)
    )");
}

// With steps of 0.25 the wait of 0.5 ends in the second frame, and the two frames after it add no
// call. Inside the callback the state is already Stoped but id and host can still be read; both
// are gone once the pass has removed the timer. The second part shows that a pass also reaches
// timers added during it: the inner one fires in the same frame as the outer.
TEST_F(Schedules, AOneShotTimerFiresOnceWhenDueAndLeavesTheListInThatPass) {
    Run(R"(
        local start, fired, held = Engine.Time.time, {}, nil
        local id = S.Time("host", 0.5, false, function(s)
            held = s
            fired[#fired + 1] = {since(start), s.state, s.sid, s.host}
        end)
        step(1, 0.25)
        same(fired, {})
        step(3, 0.25)
        same(fired, {{0.5, State.Stoped, id, "host"}})
        same({held.sid, held.state, held.host}, {-1, State.Disposed, nil})

        local frames = {}
        S.Time(nil, 0, false, function()
            frames.outer = Engine.Time.frameCount
            S.Time(nil, 0, false, function() frames.inner = Engine.Time.frameCount end)
        end)
        step()
        assert(frames.inner and frames.inner == frames.outer)
    )");
}

// Each case runs 17 frames of 0.25, so 4.25 seconds. An immediate first tick counts towards the
// total and does not shift the later ones: interval 1 gives 0.25, 1, 2 and not 0.25, 1.25, 2.25. A
// count of 0 or -1 never ends, and interval 0 ticks every frame. The closing Abort keeps an
// endless timer from ticking on into the next case.
TEST_F(Schedules, ARepeatingTimerTicksByItsIntervalAndCount) {
    Run(R"(
        for _, case in ipairs {
            {interval = 1, count = 3, now = true, ticks = {0.25, 1, 2}, ends = true},
            {interval = 1, count = 3, now = false, ticks = {1, 2, 3}, ends = true},
            {interval = 1, count = 0, now = false, ticks = {1, 2, 3, 4}, ends = false},
            {interval = 1.5, count = -1, now = true, ticks = {0.25, 1.5, 3}, ends = false},
            {interval = 0, count = 3, now = false, ticks = {0.25, 0.5, 0.75}, ends = true},
        } do
            local start, ticks, held = Engine.Time.time, {}, nil
            S.Loop(nil, case.interval, case.count, case.now, false, function(s)
                held = s
                ticks[#ticks + 1] = since(start)
                same({s.didCount, s.count, s.doImmediately}, {#ticks, case.count, case.now})
            end)
            step(17, 0.25)
            same(ticks, case.ticks)
            same(held.sid == -1, case.ends)
            held:Abort()
        end
    )");
}

// Abort changes only the state at first; the id stays valid until the next pass takes the timer
// off the list.
TEST_F(Schedules, AbortEndsATimerInTheNextPassWithoutACall) {
    Run(R"(
        local ticks, held = 0, nil
        local id = S.Loop(nil, 0, 0, false, false, function(s) ticks, held = ticks + 1, s end)
        step()
        S.Abort(id)
        same({ticks, held.state, held.sid}, {1, State.Stoped, id})
        step(2)
        same({ticks, held.sid}, {1, -1})
    )");
}

// The frame of 3.5 seconds owes three ticks, for 1, 2 and 3, and they are paid out in frames 1, 2
// and 3. The four short frames bring the time to 3.54, so no fourth tick is due.
TEST_F(Schedules, ALongFrameIsCaughtUpOneTickAPass) {
    Run(R"(
        local frames, start = {}, Engine.Time.frameCount
        S.Loop(nil, 1, 0, false, false, function() frames[#frames + 1] = Engine.Time.frameCount - start end)
        step(1, 3.5)
        step(4, 0.01)
        same(frames, {1, 2, 3})
    )");
}

// Suspended at 0 with 2 seconds left and resumed at 5, the timer fires at 7. The second Suspend,
// at 3, must not change what is left. In the second part Reset makes the timer unstarted, and a
// Suspend and Resume pair does not start it; only Start does, with the full wait ahead.
TEST_F(Schedules, ASuspendedTimerKeepsWhatWasLeftOfItsWait) {
    Run(R"(
        local start, fired = Engine.Time.time, nil
        local id = S.Time(nil, 2, false, function() fired = since(start) end)
        S.Suspend(id)
        step(3, 1)
        S.Suspend(id)
        step(2, 1)
        S.Resume(id)
        step(1, 1)
        same(fired, nil)
        step(2, 1)
        same(fired, 7)

        local unstarted = 0
        id = S.Time(nil, 1, false, function() unstarted = unstarted + 1 end)
        S.Reset(id)
        S.Suspend(id)
        S.Resume(id)
        step(3, 1)
        same(unstarted, 0)
        S.Start(id)
        step(1, 1)
        same(unstarted, 1)
    )");
}

// At scale 0, four frames of 0.5 are 2 unscaled seconds, enough for the real timer, while the
// scaled one still has its whole second to wait. `clock` is constructed directly and has no id; it
// only serves to read GetDeltaTime under both settings.
TEST_F(Schedules, OnlyTimersThatIgnoreTheTimeScaleRunWhileItIsZero) {
    Run(R"(
        local fired, clock = {}, TimeSchedule()
        S.Time(nil, 1, false, function() fired.scaled = true end)
        S.Time(nil, 1, true, function() fired.real = true end)
        Engine.Time.timeScale = 0
        step(4, 0.5)
        same(fired, {real = true})
        same(clock:GetDeltaTime(), 0)
        clock.ignoreTimeScale = true
        same(clock:GetDeltaTime(), 0.5)
        Engine.Time.timeScale = 1
        step(2, 0.5)
        same(fired, {real = true, scaled = true})
    )");
}

// Game time runs on while the service is inactive, and due times are held against it. After 4
// seconds the one-shot fires in the first pass, while the loop owes four ticks and pays one a
// pass. The fifth pass, at 4.05, finds nothing due.
TEST_F(Schedules, WhileInactiveNothingIsSteppedAndThenEachTimerCatchesUp) {
    Run(R"(
        local once, ticks = 0, 0
        S.Time(nil, 1, false, function() once = once + 1 end)
        S.Loop(nil, 1, 0, false, false, function() ticks = ticks + 1 end)
        S.active = false
        step(4, 1)
        same({once, ticks, S.active}, {0, 0, false})
        S.active = true
        step(1, 0.01)
        same({once, ticks}, {1, 1})
        step(4, 0.01)
        same(ticks, 4)
    )");
}

// The loop with host 7 is the sixth schedule, so its id is 6 and Suspend(7) misses it. A string
// host matches by its text, even when joined at run time. Numbers that cannot be an id, such as
// 1.5 or NaN, are ignored without an error, but 4.0 counts as the integer 4 and suspends the
// object's loop.
TEST_F(Schedules, ANumberNamesAnIdAndAnythingElseAHost) {
    Run(R"(
        local ran, table_host, object_host = {}, {}, Engine.SceneObject("host")
        local function tally(name) return function() ran[name] = (ran[name] or 0) + 1 end end
        for _ = 1, 3 do S.Loop(table_host, 0, 0, false, false, tally("table")) end
        S.Loop(object_host, 0, 0, false, false, tally("object"))
        S.Loop("text", 0, 0, false, false, tally("text"))
        local seven = S.Loop(7, 0, 0, false, false, tally("seven"))
        same(seven, 6)

        S.Suspend(table_host)
        S.Suspend("te" .. "xt")
        S.Suspend(7)
        for _, ignored in ipairs {0, -1, 1.5, 1e300, 0 / 0} do S.Suspend(ignored) end
        S.Suspend(nil)
        step()
        same(ran, {object = 1, seven = 1})

        S.Resume(table_host)
        S.Suspend(4.0)
        S.Suspend(seven)
        step()
        same(ran, {table = 3, object = 1, seven = 1})
    )");
}

// Complete calls back before it returns, but the timer keeps its id until a pass removes it, so a
// second Complete in between calls again. Completing by host covers just the timers present when
// it is called: each callback adds another to the same host, and without that limit the call would
// never end.
TEST_F(Schedules, CompletingCallsAWaitingTimerAtOnceAndItLeavesInTheNextPass) {
    Run(R"(
        local calls, held = 0, nil
        local id = S.Time(nil, 100, false, function(s) calls, held = calls + 1, s end)
        S.Complete(id)
        same({calls, held.state, held.sid}, {1, State.Stoped, id})
        S.Complete(id)
        same(calls, 2)
        step()
        same({calls, held.sid}, {2, -1})
        S.Complete(id)
        same(calls, 2)

        local host, made = {}, 0
        local function again()
            made = made + 1
            S.Time(host, 100, false, again)
        end
        S.Time(host, 100, false, again)
        S.Time(host, 100, false, again)
        S.Complete(host)
        same(made, 2)
    )");
}

// Reset by host goes through the timers in order of creation and stops at the loop, which raises.
// "before" is by then reset and needs Start to run again, whereas "after" was not reached and
// fires on time.
TEST_F(Schedules, OnlyOneShotTimersCanBeReset) {
    Run(R"(
        local ran = {}
        local function tally(name) return function() ran[name] = (ran[name] or 0) + 1 end end
        local host = {}
        S.Time(host, 1, false, tally("before"))
        local loop = S.Loop(host, 1, 0, false, false, tally("loop"))
        S.Time(host, 1, false, tally("after"))
        fails("Reset of a repeating schedule is not implemented", S.Reset, loop)
        fails("Reset of a repeating schedule is not implemented", S.Restart, loop)
        fails("Reset of a repeating schedule is not implemented", S.Reset, host)
        step(1, 1)
        same(ran, {loop = 1, after = 1})
        S.Start(host)
        step(1, 1)
        same(ran, {loop = 2, after = 1, before = 1})
    )");
}

// The state is already Stoped when the callback begins; Restart sets it back to Running, which
// keeps the timer in the list for another full second. The third call does not restart, so seconds
// 4 and 5 bring nothing.
TEST_F(Schedules, AOneShotTimerRestartedFromItsCallbackFiresAgain) {
    Run(R"(
        local start, fired, id = Engine.Time.time, {}, nil
        id = S.Time(nil, 1, false, function(s)
            fired[#fired + 1] = since(start)
            if #fired < 3 then S.Restart(id) end
            same(s.state, #fired < 3 and State.Running or State.Stoped)
        end)
        step(5, 1)
        same(fired, {1, 2, 3})
    )");
}

// The error stops that frame's pass, so "next" has to wait a frame and the thrower keeps its id
// meanwhile. The following pass removes the thrower without calling it again. A tick is counted
// even if it throws, so the loop with count 3 ends after three ticks although five frames run.
TEST_F(Schedules, ACallbackThatThrowsEndsThePass) {
    Run(R"(
        local order, thrower, ticks = {}, nil, 0
        S.Time(nil, 0, false, function(s)
            thrower = s
            order[#order + 1] = "thrower"
            error("one-shot")
        end)
        S.Time(nil, 0, false, function() order[#order + 1] = "next" end)
        step()
        same({order, thrower.sid}, {{"thrower"}, 1})
        step()
        same({order, thrower.sid}, {{"thrower", "next"}, -1})

        S.Loop(nil, 0, 3, false, false, function()
            ticks = ticks + 1
            error("tick")
        end)
        step(5)
        same(ticks, 3)
    )");
    // One message for each throw, in the order thrown; "next" logs nothing.
    EXPECT_THAT(Testing::TakeErrors(),
                ElementsAre(HasSubstr("one-shot"), HasSubstr("tick"), HasSubstr("tick"), HasSubstr("tick")));
}

// Disposing the service from a callback ends the pass under way, so "after" never runs. A
// following Init inside the same callback begins a new life: its first timer gets id 1 but waits
// for the next pass. It must also be another object than the schedule whose callback is still
// running, or that one would be overwritten under its caller.
TEST_F(Schedules, CallbacksMayDisposeTheirScheduleOrTheService) {
    Run(R"(
        local ticks, held = 0, nil
        S.Loop(nil, 0, 0, false, false, function(s)
            ticks, held = ticks + 1, s
            if ticks == 2 then s:Dispose() end
            same(s.sid, ticks == 2 and -1 or 1)
        end)
        step(3)
        same({ticks, held.state}, {2, State.Disposed})

        local after = 0
        S.Time(nil, 0, false, function() S.Dispose() end)
        S.Time(nil, 0, false, function() after = after + 1 end)
        step(2)
        same(after, 0)
        fails("no schedules until Init", S.Time, nil, 0, false, nil)

        local old, new
        S.Init()
        S.Time(nil, 0, false, function(s)
            old = s
            S.Dispose()
            S.Init()
            same(S.Time(nil, 0, false, function(s) new = s end), 1)
        end)
        S.Time(nil, 0, false, function() after = after + 1 end)
        step()
        same(new, nil)
        step()
        assert(new and not rawequal(new, old))
        same(after, 0)
    )");
}

// The inner pass does not call the outer timer again and does run the loop. Back in the outer pass
// the loop must not tick a second time in the same frame, so one frame gives one "tick".
TEST_F(Schedules, APassRunFromACallbackLeavesTheRestToItself) {
    Run(R"(
        local seen = {}
        S.Time(nil, 0, false, function()
            seen[#seen + 1] = "outer"
            S.Update()
        end)
        S.Loop(nil, 0, 0, false, false, function() seen[#seen + 1] = "tick" end)
        step()
        same(seen, {"outer", "tick"})
        step()
        same(seen, {"outer", "tick", "tick"})
    )");
}

// The loop is created while the finished one-shot is free, yet does not take it; the next one-shot
// does. Its args must come back nil, or "payload" would leak from the earlier use. Complete is
// only a way to get hold of the object without waiting 5 seconds.
TEST_F(Schedules, FinishedSchedulesAreReusedByClassWithNewIds) {
    Run(R"(
        local first, loop, second, args
        TimeSchedule.Start("a", 0, false, "payload", function(s) first, args = s, s.args end)
        step()
        same({first.sid, args}, {-1, "payload"})

        S.Loop(nil, 0, 1, false, false, function(s) loop = s end)
        local id = S.Time("b", 5, false, function(s) second = s end)
        step()
        S.Complete(id)
        assert(rawequal(second, first) and not rawequal(loop, first))
        same({second.sid, second.host, second.args, second.interval}, {id, "b", nil, 5})
    )");
}

// A schedule constructed directly has sid 0 and is not in the service's list, so only the explicit
// Update calls advance it. The first finds no time passed, the second a full second: it fires,
// disposes itself and drops its callback.
TEST_F(Schedules, InstanceOperationsReachTheOwnClassOfTheSchedule) {
    Run(R"(
        local tick
        S.Loop(nil, 0, 0, true, false, function(s) tick = s end)
        step()
        fails("not implemented", tick.Reset, tick)
        tick:Suspend()
        same(tick:Update(), State.Suspended)

        local fired, own = 0, TimeSchedule()
        same({own.sid, own.state}, {0, State.Unstarted})
        own.interval, own.schedule = 1, function() fired = fired + 1 end
        own:Start()
        same(own:Update(), State.Running)
        step(1, 1)
        same(own:Update(), State.Disposed)
        same({own.sid, fired, own.schedule}, {-1, 1, nil})
    )");
}

// An interval of 0 ticks once a frame, so the second and last tick throws in frame 2. The
// completion must still come, with a didCount of 2. Four frames leave room for a repeated call to
// show.
TEST_F(Schedules, ACompletionCallbackRunsOnceAlsoAfterALastTickThatThrew) {
    std::vector<int> ticks;
    std::vector<int> completions;
    // Callbacks are handed the base Schedule. The cast holds because both schedules of this test
    // are made by HighTickSchedule.
    const ScheduleCallback tick([&](Schedule& schedule) {
        ticks.push_back(static_cast<TickSchedule&>(schedule).didCount());
        if (ticks.size() == 2) throw Engine::Error("last tick");
    });
    const ScheduleCallback complete(
        [&](Schedule& schedule) { completions.push_back(static_cast<TickSchedule&>(schedule).didCount()); });
    HighTickSchedule::Start(nullptr, 0, 2, false, false, tick, complete);
    // An endless loop that is aborted before its first pass: an abort is no completion, so it must
    // add nothing to `completions`.
    const int aborted = HighTickSchedule::Start(nullptr, 0, 0, false, false, nullptr, complete);
    ScheduleService::Abort(aborted);
    Testing::StepFrames(4);
    EXPECT_THAT(ticks, ElementsAre(1, 2));
    EXPECT_THAT(completions, ElementsAre(2));
    EXPECT_THAT(Testing::TakeErrors(), ElementsAre(HasSubstr("last tick")));
}

}  // namespace
