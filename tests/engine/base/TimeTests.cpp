/*
 * Steps frames of a chosen length and compares the scaled clocks, read through Lua, with the
 * unscaled and real ones, read in C++. Frame lengths of 0.5 and 0.25 are exact in binary, so the
 * sums can be compared without a tolerance.
 */
#include "engine/base/Time.h"
#include "support/LuaTest.h"

namespace {

using Engine::Time;

class Clocks : public Testing::LuaTest {
protected:
    /// The scaled clocks as Lua reads them, then the unscaled ones.
    void ExpectClocks(double time, double deltaTime, int frameCount, double unscaledTime, double unscaledDeltaTime) {
        Run(R"(clocks = {Engine.Time.time, Engine.Time.deltaTime, Engine.Time.frameCount})");
        EXPECT_EQ(Eval<double>("clocks[1]"), time);
        EXPECT_EQ(Eval<double>("clocks[2]"), deltaTime);
        EXPECT_EQ(Eval<int>("clocks[3]"), frameCount);
        EXPECT_EQ(Time::unscaledTime(), unscaledTime);
        EXPECT_EQ(Time::unscaledDeltaTime(), unscaledDeltaTime);
    }
};

TEST_F(Clocks, ScaledTimeFollowsTheScaleAndRealTimeDoesNot) {
    Testing::StepFrames(1, 0.5);
    ExpectClocks(0.5, 0.5, 1, 0.5, 0.5);
    Run("Engine.Time.timeScale = 0");
    // Two frames at scale 0 leave the scaled time at 0.5, while the unscaled time grows to 0.5 + 2
    // * 0.25 = 1 and frames still count.
    Testing::StepFrames(2, 0.25);
    ExpectClocks(0.5, 0, 3, 1, 0.25);
    EXPECT_EQ(Time::realtimeSinceStartup(), 1);
    // At scale 2 a frame of 0.25 adds 0.5. The refused values include 0 / 0, which is not a
    // number, and leave the scale at 2.
    Run(R"(
        local T = Engine.Time
        T.timeScale = 2
        step(1, 0.25)
        same({T.time, T.deltaTime, T.frameCount}, {1, 0.5, 4})
        for _, wrong in ipairs {-1, 100.5, 0 / 0} do
            fails("the time scale must be between 0 and 100", function() T.timeScale = wrong end)
        end
        same(T.timeScale, 2)
    )");
    EXPECT_EQ(Time::unscaledTime(), 1.25);
}

// Lives outside the test so that the clock's lambda can read it without a capture.
double now = 0;

TEST_F(Clocks, RealTimeComesFromTheClockThatIsHandedIn) {
    Testing::StepFrames(2, 0.5);
    now = 7.25;
    Time::SetClock([] { return now; });
    EXPECT_EQ(Time::realtimeSinceStartup(), 7.25);
    now = 8;
    EXPECT_EQ(Time::realtimeSinceStartup(), 8);
    // Still 2 * 0.5: the new clock does not touch the time counted by frames.
    EXPECT_EQ(Time::unscaledTime(), 1);
}

}  // namespace
