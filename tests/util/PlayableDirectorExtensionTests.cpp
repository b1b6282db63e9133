/*
 * Drives a PlayableDirector from Lua and records which play, pause and stop listeners fire, and in
 * what order. The listeners are then removed and the same calls must leave the record as it was.
 */
#include "engine/animation/TimelineAsset.h"
#include "support/LuaTest.h"

using namespace Engine;

namespace {

using DirectorExtensions = Testing::LuaTest;

TEST_F(DirectorExtensions, ListenersHearTheDirectorPlayPauseAndStopUntilRemoved) {
    Set("timeline", New<TimelineAsset>());
    // A listener stores its name if it was passed this very director and false otherwise, so
    // comparing the list checks both the order and the argument. Removal needs the same function
    // values that were added, hence the locals play, pause and stop.
    Run(R"(
        local director = Engine.SceneObject("director"):AddComponent(Engine.PlayableDirector)
        director.playableAsset = timeline
        local heard = {}
        local function listener(name)
            return function(d) heard[#heard + 1] = rawequal(d, director) and name end
        end
        local play, pause, stop = listener("play"), listener("pause"), listener("stop")
        director:AddListenerPlay(play)
        director:AddListenerPause(pause)
        director:AddListenerStop(stop)
        director:Play()
        director:Pause()
        director:Play()
        director:Stop()
        same(heard, {"play", "pause", "play", "stop"})

        director:RemoveListenerPlay(play)
        director:RemoveListenerPause(pause)
        director:RemoveListenerStop(stop)
        director:Play()
        director:Pause()
        director:Stop()
        same(#heard, 4)
    )");
}

}  // namespace
