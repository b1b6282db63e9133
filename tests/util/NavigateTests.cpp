/*
 * Drives Performance.Navigate from Lua and follows a transform on its way to a goal.
 */
#include "support/LuaTest.h"

namespace {

using Navigate = Testing::LuaTest;

// With steps of 1 toward 2.5 the last step is shortened, and only the call after it reports
// arrival. A negative step leads away from the goal, from 1 to 0.5.
TEST_F(Navigate, MovesOneStepACallAndTellsWhenItStandsThere) {
    Run(R"(
        local Navigate = Performance.Navigate
        assert(Navigate() ~= nil)
        local t = Engine.SceneObject("walker").transform
        local goal = Engine.Vector3(0, 0, 2.5)
        local seen = {}
        for _ = 1, 4 do
            local arrived = Navigate.MoveTo(t, goal, 1)
            seen[#seen + 1] = {arrived, t.position.z}
        end
        same(seen, {{false, 1}, {false, 2}, {false, 2.5}, {true, 2.5}})

        t.position = Engine.Vector3(0, 0, 1)
        same(Navigate.MoveTo(t, goal, -0.5), false)
        same(t.position.z, 0.5)
    )");
}

}  // namespace
