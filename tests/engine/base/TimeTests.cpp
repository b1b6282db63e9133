#include "engine/base/Time.h"
#include "support/LuaTest.h"

namespace {

class Clocks : public Testing::LuaTest {};

TEST_F(Clocks, ScaledTimeFollowsTheScaleAndRealTimeDoesNot) {
    Run(R"(
        local T = Engine.Time
        local function clocks() return {T.time, T.deltaTime, T.unscaledTime, T.unscaledDeltaTime, T.frameCount} end
        step(1, 0.5)
        same(clocks(), {0.5, 0.5, 0.5, 0.5, 1})
        T.timeScale = 0
        step(2, 0.25)
        same(clocks(), {0.5, 0, 1, 0.25, 3})
        same(T.realtimeSinceStartup, 1)
        T.timeScale = 2
        step(1, 0.25)
        same(clocks(), {1, 0.5, 1.25, 0.25, 4})
        for _, wrong in ipairs {-1, 100.5, 0 / 0} do
            fails("the time scale must be between 0 and 100", function() T.timeScale = wrong end)
        end
        same(T.timeScale, 2)
    )");
}

double now = 0;

TEST_F(Clocks, RealTimeComesFromTheClockThatIsHandedIn) {
    Testing::StepFrames(2, 0.5);
    now = 7.25;
    Engine::Time::SetClock([] { return now; });
    EXPECT_EQ(Engine::Time::realtimeSinceStartup(), 7.25);
    now = 8;
    EXPECT_EQ(Eval<double>("Engine.Time.realtimeSinceStartup"), 8);
    EXPECT_EQ(Engine::Time::unscaledTime(), 1);
}

}  // namespace
