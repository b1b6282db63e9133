/*
 * Checks when routines go on, what ends them and where their errors go. The table-driven part
 * starts one C++ routine in the first frame and compares the journal, which a clock fills with the
 * steps of each frame, with an expected timeline. The other tests mostly drive routines from Lua
 * scripts that step the frames themselves, and then read the journal or the logged errors. Reading
 * either one empties it, so the order of those reads matters.
 */
#include "Probes.h"
#include "engine/base/Time.h"
#include "support/LuaTest.h"

using namespace Engine;
using Probes::Note;
using testing::AllOf;
using testing::ElementsAre;
using testing::HasSubstr;

namespace {

/// Done from the given frame on.
class Flag final : public Waitable {
public:
    explicit Flag(int64_t from) : m_from(from) {}
    // With 2, a wait begun in frame 1 goes on in frame 2; with 0 it is over as soon as it is
    // asked.
    bool KeepWaiting() override { return Time::frameCount() < m_from; }

private:
    int64_t m_from;
};

Routine Await(Wait wait) {
    Note("begin");
    co_await wait;
    Note("resumed");
}

// A null `waitable` counts as finished: the NoWaitable case resumes in the frame in which it
// began.
Routine AwaitWaitable(Ref<Waitable> waitable) {
    Note("begin");
    co_await waitable;
    Note("resumed");
}

Routine Inner() {
    Note("inner");
    co_await NextFrame();
    Note("inner done");
}

Routine AwaitInner() {
    Note("begin");
    co_await Inner();
    Note("resumed");
}

Routine AwaitStarted(Ref<Component> host) {
    Note("begin");
    // Waits for the handle of a routine that runs on the host by itself, whereas AwaitInner awaits
    // the routine directly. The expected timelines of the two are the same.
    co_await host->StartRoutine(Inner());
    Note("resumed");
}

Routine Fail(std::string message) {
    co_await NextFrame();
    throw Error(message);
}

Routine CatchInner() {
    try {
        // The error is thrown a frame later, inside the inner routine, and comes out of this
        // `co_await` as if from a plain call.
        co_await Fail("inner failure");
    } catch (const Error& error) {
        Note(std::string("caught ") + error.what());
    }
    // C++ allows no `co_await` inside a handler, so the wait stands after it. It also shows that
    // the routine can still be suspended once it has caught an error.
    co_await NextFrame();
    Note("went on");
}

// Has no end of its own, so it shows whether its host still runs routines after others have
// failed.
Routine Count(std::string name) {
    while (true) {
        co_await NextFrame();
        Note(name);
    }
}

// `routine` is a plain function pointer, so the lambdas in the table capture nothing and get the
// host as an argument. An example of a timeline: Seconds(0.03) begun in frame 1 has 0.02 s behind
// it in frame 2 and 0.04 s in frame 3, so "resumed" stands in frame 3.
struct WaitCase {
    std::string name;
    Routine (*routine)(Component& host);
    std::string timeline;
};

// The two idle frames that follow when a routine is already done in frame 1.
constexpr std::string_view Later = " | 2: Fixed Update Late | 3: Fixed Update Late";

// Each routine starts in the first frame's update, and is watched for three frames of 0.02 s.
const WaitCase waitCases[] = {
    {"NextFrame", [](Component&) { return Await(NextFrame()); },
     "1: Fixed Update begin Late | 2: Fixed Update resumed Late | 3: Fixed Update Late"},
    {"NoSeconds", [](Component&) { return Await(Seconds(0)); },
     "1: Fixed Update begin Late | 2: Fixed Update resumed Late | 3: Fixed Update Late"},
    {"ScaledSeconds", [](Component&) { return Await(Seconds(0.03)); },
     "1: Fixed Update begin Late | 2: Fixed Update Late | 3: Fixed Update resumed Late"},
    {"RealSeconds", [](Component&) { return Await(RealSeconds(0.03)); },
     "1: Fixed Update begin Late | 2: Fixed Update Late | 3: Fixed Update resumed Late"},
    {"EndOfFrame", [](Component&) { return Await(EndOfFrame()); },
     "1: Fixed Update begin Late resumed" + std::string(Later)},
    {"FixedStep", [](Component&) { return Await(FixedStep()); },
     "1: Fixed Update begin Late | 2: Fixed resumed Update Late | 3: Fixed Update Late"},
    {"Until", [](Component&) { return Await(WaitUntil([] { return Time::frameCount() == 3; })); },
     "1: Fixed Update begin Late | 2: Fixed Update Late | 3: Fixed Update resumed Late"},
    {"While", [](Component&) { return Await(WaitWhile([] { return Time::frameCount() < 3; })); },
     "1: Fixed Update begin Late | 2: Fixed Update Late | 3: Fixed Update resumed Late"},
    {"UntilTrueAtOnce", [](Component&) { return Await(WaitUntil([] { return true; })); },
     "1: Fixed Update begin resumed Late" + std::string(Later)},
    {"Waitable", [](Component&) { return AwaitWaitable(New<Flag>(2)); },
     "1: Fixed Update begin Late | 2: Fixed Update resumed Late | 3: Fixed Update Late"},
    {"FinishedWaitable", [](Component&) { return AwaitWaitable(New<Flag>(0)); },
     "1: Fixed Update begin resumed Late" + std::string(Later)},
    {"NoWaitable", [](Component&) { return AwaitWaitable(nullptr); },
     "1: Fixed Update begin resumed Late" + std::string(Later)},
    {"InnerRoutine", [](Component&) { return AwaitInner(); },
     "1: Fixed Update begin inner Late | 2: Fixed Update inner done resumed Late | 3: Fixed Update Late"},
    {"StartedRoutine", [](Component& host) { return AwaitStarted(host); },
     "1: Fixed Update begin inner Late | 2: Fixed Update inner done resumed Late | 3: Fixed Update Late"},
};

class RoutineWaits : public testing::TestWithParam<WaitCase> {};

TEST_P(RoutineWaits, GoOnAtTheirPlaceInTheFrame) {
    auto& clock = SceneObject::Create("clock").AddComponent<Probes::Clock>();
    clock.onUpdate = [&] {
        // The clock notes "Update" before it calls this, so "begin" comes right after "Update" in
        // the timeline. Without the frame check, each of the three frames would start another
        // routine.
        if (Time::frameCount() == 1) clock.StartRoutine(GetParam().routine(clock));
    };
    Testing::StepFrames(3, 0.02);
    EXPECT_EQ(Probes::TakeTimeline(), GetParam().timeline);
}

INSTANTIATE_TEST_SUITE_P(Each, RoutineWaits, testing::ValuesIn(waitCases),
                         [](const testing::TestParamInfo<WaitCase>& info) { return info.param.name; });

class Routines : public Testing::LuaTest {};

// The routine begins at once, in frame 0. The helper yields twice and so ends in frame 2. From
// there 0.05 s take three steps of 0.02 s, to frame 5, and 0.02 real seconds one more, to frame 6.
// The fixed step comes in frame 7, whose end is still frame 7. `flag` is unset until after frame
// 9, so Until passes in frame 10 and While in frame 11, where the yielded function starts without
// delay. `table.unpack(log, 8)` skips the seven entries checked before.
TEST_F(Routines, ALuaFunctionThatYieldsIsARoutineAndWaitsForWhatItYields) {
    Run(R"(
        local t = Engine.SceneObject("host").transform
        log = {}
        local function note(what) log[#log + 1] = what .. " " .. Engine.Time.frameCount end
        local helper = t:StartRoutine(function() coroutine.yield(); coroutine.yield() end)
        main = t:StartRoutine(function()
            note("begin")
            coroutine.yield()
            note("next")
            coroutine.yield(helper)
            note("waited for a routine")
            coroutine.yield(Engine.Wait.Seconds(0.05))
            note("seconds")
            coroutine.yield(Engine.Wait.RealSeconds(0.02))
            note("real seconds")
            coroutine.yield(Engine.Wait.FixedStep())
            note("fixed step")
            coroutine.yield(Engine.Wait.EndOfFrame())
            note("end of frame")
            coroutine.yield(Engine.Wait.Until(function() return flag end))
            note("until")
            coroutine.yield(Engine.Wait.While(function() return flag end))
            note("while")
            coroutine.yield(function() note("inner"); coroutine.yield(); note("inner done") end)
            note("after inner")
        end)
        step(7, 0.02)
        same(log, {"begin 0", "next 1", "waited for a routine 2", "seconds 5", "real seconds 6", "fixed step 7",
                   "end of frame 7"})
        step(2, 0.02)
        flag = true
        step(1, 0.02)
        flag = false
        step(2, 0.02)
        same({table.unpack(log, 8)}, {"until 10", "while 11", "inner 11", "inner done 12", "after inner 12"})
        assert(not main.isRunning)
    )");
}

// At a time scale of 0 the real wait of 0.1 s is over after five steps of 0.02 s, in frame 5,
// while the scaled one has not moved after ten. Back at scale 1, four steps give it 0.08 s and the
// fifth completes it.
TEST_F(Routines, ScaledWaitsStandStillWithTimeAndRealOnesGoOn) {
    Run(R"(
        local t = Engine.SceneObject("host").transform
        local log = {}
        Engine.Time.timeScale = 0
        t:StartRoutine(function() coroutine.yield(Engine.Wait.Seconds(0.1)); log[#log + 1] = "scaled" end)
        t:StartRoutine(function()
            coroutine.yield(Engine.Wait.RealSeconds(0.1))
            log[#log + 1] = "real " .. Engine.Time.frameCount
        end)
        step(10, 0.02)
        same(log, {"real 5"})
        Engine.Time.timeScale = 1
        step(4, 0.02)
        same(log, {"real 5"})
        step(1, 0.02)
        same(log, {"real 5", "scaled"})
    )");
}

// Stopping a routine twice, or stopping nil, does nothing. `kept` counts once while its component
// is disabled, then ends with the deactivation, and activating the object again does not revive
// it. Destroy takes effect late enough for `last` to count once more in that step, but not in the
// next. A routine that stops itself still runs on to its next yield and is not resumed after that.
TEST_F(Routines, StoppingDestructionAndDeactivationEndThemAndDisablingDoesNot) {
    Run(R"(
        local o = Engine.SceneObject("host")
        local p = o:AddComponent(Test.Probe)
        local seen = {}
        local function count(name)
            return function()
                while true do
                    coroutine.yield()
                    seen[name] = (seen[name] or 0) + 1
                end
            end
        end
        local stopped, kept = p:StartRoutine(count("stopped")), p:StartRoutine(count("kept"))
        p:StopRoutine(stopped)
        p:StopRoutine(stopped)
        p:StopRoutine(nil)
        assert(not stopped.isRunning and kept.isRunning)
        p.enabled = false
        step()
        o:SetActive(false)
        assert(not kept.isRunning)
        o:SetActive(true)
        step()
        same(seen, {kept = 1})

        local all = {p:StartRoutine(count("all")), p:StartRoutine(count("all"))}
        p:StopAllRoutines()
        local last = p:StartRoutine(count("destroyed"))
        Engine.Destroy(p)
        step()
        assert(not last.isRunning and not all[1].isRunning and not all[2].isRunning)
        step()
        same(seen, {kept = 1, destroyed = 1})

        local self
        self = o.transform:StartRoutine(function()
            coroutine.yield()
            o.transform:StopRoutine(self)
            seen.stoppedItself = true
            coroutine.yield()
            seen.after = true
        end)
        step(2)
        assert(seen.stoppedItself and not seen.after and not self.isRunning)

        o:SetActive(false)
        assert(o.transform:StartRoutine(count("inactive")) == nil)
    )");
    // Starting on an inactive object gives Lua nil and logs this message, instead of raising an
    // error in the script.
    EXPECT_THAT(Testing::TakeErrors(), ElementsAre("A routine cannot start on \"host\": the object is not active"));
}

TEST_F(Routines, AnExceptionEndsOnlyItsRoutineAndIsLoggedWithItsTraceback) {
    Run(R"(
        local t = Engine.SceneObject("host").transform
        local function culprit() error("boom") end
        failing = t:StartRoutine(function() coroutine.yield(); culprit() end)
        going = t:StartRoutine(function() coroutine.yield(); coroutine.yield(); done = true end)
        inner = t:StartRoutine(function() coroutine.yield(function() error("inner boom") end) end)
        step(2)
        assert(done and not failing.isRunning and not going.isRunning and not inner.isRunning)
    )");
    // "inner boom" comes first because the yielded function fails as soon as it is started, while
    // `culprit` is called only after a frame. The read also empties the errors, so the C++ half
    // below begins with none.
    EXPECT_THAT(Testing::TakeErrors(),
                ElementsAre(HasSubstr("inner boom"),
                            AllOf(HasSubstr("boom"), HasSubstr("'culprit'"), HasSubstr("stack traceback"))));

    SceneObject& host = SceneObject::Create("cpp");
    Transform& t = host.transform();
    t.StartRoutine(Fail("outer failure"));
    t.StartRoutine(CatchInner());
    t.StartRoutine(Await(WaitUntil([]() -> bool { throw Error("the condition failed"); })));
    t.StartRoutine(Count("counted"));
    Testing::StepFrames(3);
    // The first step gives "caught inner failure" and "counted", the second "went on" and
    // "counted", the third "counted". There is no "resumed", because an error thrown by a wait's
    // condition ends the routine that waits.
    EXPECT_THAT(Probes::TakeJournal(),
                ElementsAre("begin", "caught inner failure", "counted", "went on", "counted", "counted"));
    EXPECT_THAT(Testing::TakeErrors(), ElementsAre("outer failure", "the condition failed"));
}

// Starting uses up the routine that `made` holds, so a second start is refused with the same
// message as a number would be. The journal confirms that the body ran only once.
TEST_F(Routines, ARoutineMadeInCxxStartsOnceFromLua) {
    Set("made", Await(NextFrame()));
    Run(R"(
        local t = Engine.SceneObject("host").transform
        local handle = t:StartRoutine(made)
        fails("StartRoutine: argument 1: expected routine", t.StartRoutine, t, made)
        fails("StartRoutine: argument 1: expected routine", t.StartRoutine, t, 1)
        step()
        assert(not handle.isRunning)
    )");
    EXPECT_THAT(Probes::TakeJournal(), ElementsAre("begin", "resumed"));
}

}  // namespace
