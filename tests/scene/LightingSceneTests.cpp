/*
 * Packs two lighting scenes into bundles and switches between them from Lua through a
 * LevelLightmapData component. The constructor prepares the bundles, starts the content services
 * and then defines the Lua globals that both tests use. A test requests a scenario with a
 * callback, steps frames until the callback has added an entry to heard, and then checks the
 * entries and the loaded scenes.
 */
#include "../content/ContentFixture.h"
#include "content/AssetService.h"
#include "engine/base/Files.h"

using testing::Contains;
using XFramework::Service::AssetService;

namespace {

/// Lighting scenarios whose lighting scenes come out of bundles, driven from Lua as the game drives them.
class LightingScenes : public Testing::ContentTest {
protected:
    LightingScenes() {
        Bundle("day", {{"day.json", R"({"roots": [{"name": "Sun"}]})"}});
        Bundle("night", {{"night.json", R"({"roots": [{"name": "Moon"}]})"}});
        Package();
        Start();
        // The file exists and has an entry in the hash table, so the failure comes from reading it
        // as a bundle and not from looking it up.
        Engine::WriteFile(DownloadedFolder() + "broken", "not a bundle");
        AssetService::instance()->_inAppBundle2HashDict["broken"] = "broken";
        // Scenarios count from 0 but the Lua list from 1, so scenario 2 has the empty name and 3
        // the broken one. Night stands at 1 and 4. hear returns a closure that reads the active
        // scene when it is called, not when it is made.
        Run(R"(
            Engine.SceneObject("lighting"):AddComponent(XFramework.LightmapManager)
            switcher = Engine.SceneObject("switcher"):AddComponent(XFramework.LevelLightmapData)
            switcher.lightingScenesNames = {"day", "night", "", "broken", "night"}
            for scenario = 0, 4 do switcher:StoreLightmapInfos(scenario) end
            heard = {}
            function hear(what) return function() heard[#heard + 1] = what .. " " .. Engine.Scenes.active.name end end
        )");
    }
};

TEST_F(LightingScenes, EachSwitchSwapsTheLightingSceneAndCallsBackOnceTheNewOneIsActive) {
    Run(R"(
        same(switcher.lightingScenariosCount, 5)
        switcher:LoadLightingScenario(0, hear("day"))
        same(heard, {})
        waitfor(function() return #heard == 1 end)
        same(heard, {"day day"})
        same(Engine.SceneObject.Find("Sun") ~= nil, true)

        switcher:LoadLightingScenario(1, hear("night"))
        waitfor(function() return #heard == 2 end)
        same(heard[2], "night night")
        same({Engine.Scenes.Find("day"), Engine.SceneObject.Find("Moon") ~= nil}, {nil, true})
        same({switcher.previousLightingScenario, switcher.currentLightingScenario}, {0, 1})

        -- The same lighting scene under another scenario stays, and comes once more.
        local moon = Engine.SceneObject.Find("Moon")
        switcher:LoadLightingScenario(4, hear("again"))
        waitfor(function() return #heard == 3 end)
        same({heard[3], Engine.IsAlive(moon)}, {"again night", true})
    )");
}

TEST_F(LightingScenes, NoSceneNameLoadsNothingAndAFailedLightingSceneStillEndsTheSwitch) {
    Run(R"(
        switcher:LoadLightingScenario(1, hear("night"))
        waitfor(function() return #heard == 1 end)

        switcher:LoadLightingScenario(2, hear("never"))
        step(10)
        same(#heard, 1)
        same(Engine.Scenes.Find("night"), nil)

        -- The switch to the broken scene takes the place of the one still waiting.
        switcher:LoadLightingScenario(3, hear("broken"))
        waitfor(function() return #heard == 2 end)
        step(10)
        same(#heard, 2)
        same(heard[2]:sub(1, 6), "broken")
    )");
    // Contains lets the failed load report further errors beside this one.
    EXPECT_THAT(Testing::TakeErrors(), Contains("broken is not a valid asset bundle."));
    Testing::TakeErrors();
}

}  // namespace
