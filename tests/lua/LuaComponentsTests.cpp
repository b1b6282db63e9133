/*
 * Drives the script-facing components from Lua and reads back what they did. Boot loads
 * ModulesMain, whose modules append lines to the global `heard`; Run executes more script on the
 * same VM, and Heard() returns the lines and empties the list. Awake runs as soon as place()
 * activates an object, whereas Start, a trigger's lookup and destruction wait for a frame, so the
 * order of Run, StepFrames and Heard() matters. The last fixture starts a VM without a main
 * script.
 */
#include <algorithm>

#include "engine/render/DebugLines.h"
#include "engine/world/SceneObject.h"
#include "lua/LuaHost.h"

using LuaFramework::LuaManager;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

namespace {

/// Modules that write what reaches them into `heard`.
constexpr std::string_view ModulesMain = R"(
    function OnUpdate() end
    heard = {}
    function hear(line) heard[#heard + 1] = line end
    function Heard() local lines = table.concat(heard, "; ") heard = {} return lines end

    Hero = {}
    function Hero.Awake(go) hear("awake " .. go.name) end
    function Hero.Start() hear("start") end
    function Hero.Destroy() hear("destroy") end

    -- Nested, and without Start or Destroy.
    UI = {Panel = {}}
    function UI.Panel.Awake(go) hear("panel " .. go.name) end

    Broken = {}
    function Broken.Awake() error("awake fails") end
    function Broken.Start() hear("start after the error") end
    function Broken.Destroy() hear("destroy after the error") end

    Doomed = {}
    function Doomed.Awake(go) Doomed.object = go end
    function Doomed.Start() Engine.Destroy(Doomed.object) hear("start") end
    function Doomed.Destroy() hear("destroy, alive " .. tostring(Engine.IsAlive(Doomed.object))) end

    -- Adds a component on an object that is still inactive, so that its module is set before it wakes, as content does.
    function place(name, T, module)
        local object = Engine.SceneObject(name)
        object:SetActive(false)
        local component = object:AddComponent(T)
        if module then component.moduleName = module end
        object:SetActive(true)
        return component
    end
    function child(parent, name)
        local object = Engine.SceneObject(name)
        object.transform.parent = parent.transform
        return object
    end
)";

class LuaComponents : public Testing::LuaHost {
protected:
    void SetUp() override { Boot(ModulesMain); }

    /// What the modules have heard since last asked, in order.
    static std::string Heard() { return LuaManager::GetFunc<std::string()>("Heard")(); }
    // Globals last from one run to the next on the same VM, but a script's locals do not, so an
    // object that a later step needs is kept in a global.
    static void Run(const std::string& source) { LuaManager::Dotring(source); }
};

// Without a moduleName the object's own name is used, "UI.Panel" is followed through nested
// tables, and a name that leads nowhere leaves the behaviour silent, without an error.
TEST_F(LuaComponents, ABehaviourForwardsItsLifeToTheModuleThatItNamesOrToItsObjectsName) {
    Run(R"(
        hero = place("Hero", LuaFramework.LuaBehaviour)
        panel = place("Window", LuaFramework.LuaBehaviour, "UI.Panel")
        nowhere = place("Nobody", LuaFramework.LuaBehaviour, "No.Such.Module")
    )");
    // No frame has been stepped yet: these lines come from place() itself, and "Nobody" adds none.
    EXPECT_EQ(Heard(), "awake Hero; panel Window");
    // The name taken from the object is written back, where scripts can read it.
    EXPECT_EQ(Lua<std::string>("hero.moduleName"), "Hero");

    Testing::StepFrames(3);
    EXPECT_EQ(Heard(), "start");
    Run("Engine.Destroy(hero.sceneObject) Engine.Destroy(panel.sceneObject) Engine.Destroy(nowhere.sceneObject)");
    Testing::StepFrames(1);
    // Three objects go, but Hero is the one module among them that has a Destroy to call.
    EXPECT_EQ(Heard(), "destroy");
    EXPECT_THAT(Testing::TakeErrors(), IsEmpty());
}

// A failing Awake costs the module neither its Start nor its Destroy.
TEST_F(LuaComponents, AnErrorInAModuleIsLoggedAndTheBehaviourGoesOn) {
    Run("broken = place('Broken', LuaFramework.LuaBehaviour)");
    EXPECT_THAT(Testing::TakeErrors(), ElementsAre(HasSubstr("awake fails")));
    Testing::StepFrames(1);
    Run("Engine.Destroy(broken.sceneObject)");
    Testing::StepFrames(1);
    EXPECT_EQ(Heard(), "start after the error; destroy after the error");
}

TEST_F(LuaComponents, AModuleMayDestroyItsObjectFromInsideACallback) {
    // Start asks for the destruction of its own object and then still runs on to hear("start"), so
    // that line comes first.
    Run("place('Doomed', LuaFramework.LuaBehaviour)");
    Testing::StepFrames(2);
    // The object goes late in the frame, after the callback has returned.
    EXPECT_EQ(Heard(), "start; destroy, alive true");
    EXPECT_FALSE(Lua<bool>("Engine.IsAlive(Doomed.object)"));
    EXPECT_THAT(Testing::TakeErrors(), IsEmpty());
}

TEST_F(LuaComponents, ATriggerRunsItsOwnEntriesThenTheModulesFunctionForSixEvents) {
    Run(R"(
        trigger = place("Pad", LuaFramework.LuaEventTrigger)
        trigger:AddListener(Engine.PointerEventType.Click, function() hear("entry") end)
        -- Looked up at the first frame, so the module may come after the trigger.
        Pad = {}
        for _, name in ipairs({"OnBeginDrag", "OnDrag", "OnEndDrag", "OnPointerClick", "OnPointerDown", "OnPointerUp",
                               "OnPointerEnter"}) do
            Pad[name] = function(event) hear(name .. " " .. event.pointerId) end
        end
        event = Engine.PointerEvent()
        event.pointerId = 3
    )");
    // In this frame the trigger looks up its module's functions, which the events sent next depend
    // on.
    Testing::StepFrames(1);
    Run(R"(
        trigger:OnPointerEnter(event) trigger:OnPointerDown(event) trigger:OnBeginDrag(event) trigger:OnDrag(event)
        trigger:OnEndDrag(event) trigger:OnPointerUp(event) trigger:OnPointerClick(event) trigger:OnPointerExit(event)
    )");
    // Eight events go in and seven lines come out: Click gives two, the listener's before the
    // module's, while Enter and Exit give none. Pad does define OnPointerEnter, so the trigger
    // does not forward that event.
    EXPECT_EQ(Heard(), "OnPointerDown 3; OnBeginDrag 3; OnDrag 3; OnEndDrag 3; OnPointerUp 3; entry; OnPointerClick 3");

    // A module without some of them: the others still reach it.
    Run(R"(
        Pad.OnPointerDown, Pad.OnDrag = nil, nil
        partial = place("Pad", LuaFramework.LuaEventTrigger)
    )");
    Testing::StepFrames(1);
    Run("partial:OnPointerDown(event) partial:OnDrag(event) partial:OnPointerUp(event)");
    EXPECT_EQ(Heard(), "OnPointerUp 3");
}

TEST_F(LuaComponents, ATriggerMayDestroyItsObjectWhileItHandlesAnEvent) {
    Run(R"(
        trigger = place("Pad", LuaFramework.LuaEventTrigger)
        Pad = {OnPointerClick = function() Engine.Destroy(trigger.sceneObject) hear("click") end,
               OnPointerUp = function() hear("up") end}
        event = Engine.PointerEvent()
    )");
    Testing::StepFrames(1);
    // Both events arrive before the next frame. Destruction takes effect late in a frame, so the
    // trigger still handles OnPointerUp although its object is already due to go.
    Run("trigger:OnPointerClick(event) trigger:OnPointerUp(event)");
    Testing::StepFrames(1);
    EXPECT_EQ(Heard(), "click; up");
    EXPECT_FALSE(Lua<bool>("Engine.IsAlive(trigger)"));
}

TEST_F(LuaComponents, AfterAHotFixTheFunctionsOfTheOldVmAreDroppedAndNotLookedUpAgain) {
    Run(R"(
        keep = place("Hero", LuaFramework.LuaBehaviour)
        trigger = place("Pad", LuaFramework.LuaEventTrigger)
        Pad = {OnPointerClick = function() hear("old click") end}
    )");
    // Lets the trigger find the old Pad.OnPointerClick, so that there is an old function to drop.
    Testing::StepFrames(1);
    EXPECT_EQ(Heard(), "awake Hero; start");

    // The VM is replaced, so the globals `keep` and `trigger` are gone, while the scene objects
    // live on and have to be found by name below.
    HotFix();
    Testing::TakeLog();
    // The new main script defines the same modules, but the components made before keep what they found.
    Run(R"(
        Pad = {OnPointerClick = function() hear("new click") end}
        local hero = Engine.SceneObject.Find("Hero")
        local pad = Engine.SceneObject.Find("Pad")
        pad:GetComponent(LuaFramework.LuaEventTrigger):OnPointerClick(Engine.PointerEvent())
        Engine.Destroy(hero)
        Engine.Destroy(pad)
    )");
    Testing::StepFrames(1);
    // The old trigger does not pick up "new click", and destroying the old Hero does not reach the
    // Hero.Destroy that the new main script defines.
    EXPECT_EQ(Heard(), "");
    EXPECT_THAT(Testing::TakeErrors(), IsEmpty());

    // A component made on the new VM finds the new functions.
    Run("place('Hero', LuaFramework.LuaBehaviour)");
    EXPECT_EQ(Heard(), "awake Hero");
}

TEST_F(LuaComponents, UnmarkedAndNestedObjectsStayOutOfAUiToolAndATakenNameKeepsItsFirstObject) {
    // "frame" has no @ and is not listed, but its children are still visited, even the inactive
    // "@close". "@list" has a tool of its own, so it is listed itself while its child "@row" is
    // left out.
    Run(R"(
        tool = place("Window", LuaFramework.LuaUITool)
        first = child(tool.sceneObject, "@title")
        local plain = child(tool.sceneObject, "frame")
        child(plain, "@title")
        child(plain, "@close"):SetActive(false)
        local nested = child(tool.sceneObject, "@list")
        nested:AddComponent(LuaFramework.LuaUITool)
        child(nested, "@row")
        tool:BindGameObject()
    )");
    // The one error is for the "@title" under "frame": the direct child came first and keeps the
    // name.
    EXPECT_THAT(Testing::TakeErrors(), ElementsAre("节点名字重复：@title"));
    Run(R"(
        local names = {}
        for i, object in ipairs(tool.m_gameObjectList) do names[i] = object.name end
        assert(table.concat(names, " ") == "@title @close @list", table.concat(names, " "))
        assert(tool:GetSize() == 3 and tool.m_gameObjectDic["@title"] == first and tool.m_gameObjectDic["@row"] == nil)
    )");

    // A stored list is taken into the map when the tool wakes.
    Run(R"(
        local object = Engine.SceneObject("Stored")
        object:SetActive(false)
        stored = object:AddComponent(LuaFramework.LuaUITool)
        stored.m_gameObjectList = {first, Engine.SceneObject("@other"), first}
        object:SetActive(true)
        assert(stored.m_gameObjectDic["@title"] == first and stored.m_gameObjectDic["@other"].name == "@other")
    )");
    // `first` stands twice in the stored list, and a repeated name is reported even when it is the
    // same object.
    EXPECT_THAT(Testing::TakeErrors(), ElementsAre("节点名字重复：@title"));
}

TEST_F(LuaComponents, ARoomToolStopsAtThePlaceWithoutAPathPoint) {
    Run(R"(
        room = place("Room", LuaFramework.LuaRoomTool)
        room:BindGameObject()
        assert(room:GetSize() == 0)
    )");
    EXPECT_THAT(Testing::TakeErrors(), ElementsAre(HasSubstr("\"points\"")));
    // A has a Point1, B has just a Point2, and C has a Point1 again. B is added to m_go before the
    // lack of its path point ends the walk, so m_go holds A and B, m_nav holds A's point alone,
    // and C is in neither although it is complete.
    Run(R"(
        local points = child(room.sceneObject, "points")
        local a = child(points, "A")
        point = child(a, "Point1")
        child(child(points, "B"), "Point2")
        child(child(points, "C"), "Point1")
        room:BindGameObject()
        assert(room:GetSize() == 2 and room.m_go[2].name == "B" and #room.m_nav == 1 and room.m_nav[1] == point.transform)
    )");
    EXPECT_THAT(Testing::TakeErrors(), ElementsAre("B号节点没有寻路点"));
}

TEST_F(LuaComponents, APositionSyncerFollowsItsTargetWithItsOffsetAndALockedAxisStaysPut) {
    Run(R"(
        target = Engine.SceneObject("Target")
        syncer = place("Follower", LuaFramework.PositionSyncer)
        syncer.transform.position = Engine.Vector3(100, 200, 300)
        syncer.offset = Engine.Vector3(1, 2, 3)
        syncer.target = target.transform
        Axis = LuaFramework.PositionSyncer.LockAxis
    )");
    // A free axis takes target plus offset, (10, 20, 30) + (1, 2, 3) = (11, 22, 33), and a locked
    // one keeps the follower's own value. Locks combine as flags, so X | Z leaves Y alone to move,
    // to 22.
    const struct {
        std::string lock;
        std::string expected;
    } cases[] = {
        {"Axis.None", "Engine.Vector3(11, 22, 33)"},
        {"Axis.Y", "Engine.Vector3(11, 200, 33)"},
        {"Axis.X | Axis.Z", "Engine.Vector3(100, 22, 300)"},
    };
    for (const auto& [lock, expected] : cases) {
        // Puts the follower back each time, so that a locked axis has a known value to keep.
        Run("syncer.transform.position = Engine.Vector3(100, 200, 300) syncer.lockAxis = " + lock +
            " target.transform.position = Engine.Vector3(10, 20, 30)");
        Testing::StepFrames(3);
        EXPECT_TRUE(Lua<bool>("(syncer.transform.position - " + expected + ").magnitude < 1e-4"))
            << lock << ": " << Lua<std::string>("tostring(syncer.transform.position)");
    }

    // Without a target, or with one that is gone, it stays where it is.
    Run("Engine.Destroy(target)");
    // The target goes in this frame. The position is set afterwards, so that a last move towards
    // the target cannot disturb the check.
    Testing::StepFrames(1);
    Run("syncer.transform.position = Engine.Vector3(5, 5, 5)");
    Testing::StepFrames(2);
    EXPECT_TRUE(Lua<bool>("syncer.transform.position == Engine.Vector3(5, 5, 5)"));
}

TEST_F(LuaComponents, TheSyncerDrawsDebugLinesForScripts) {
    Run(R"(
        local S = LuaFramework.PositionSyncer
        S.Draw(Engine.Ray(Engine.Vector3(1, 0, 0), Engine.Vector3(0, 1, 0)), 2)
        S.DrawLine(Engine.Vector3(0, 0, 0), Engine.Vector3(0, 0, 1), Engine.Color(0, 1, 0, 1))
        S.DrawLine(Engine.Vector3(0, 0, 0), Engine.Vector3(0, 0, 2), Engine.Color(0, 0, 1, 1), 5)
    )");
    const auto& lines = Engine::DebugLines::lines();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].from, Engine::Vector3(1, 0, 0));
    EXPECT_EQ(lines[0].to, Engine::Vector3(0, 10000, 0));
    EXPECT_EQ(lines[0].color, (Engine::Color{1, 0, 0, 1}));
    EXPECT_EQ(lines[1].color, (Engine::Color{0, 1, 0, 1}));
    // Durations of 5 and 2 were given, so the third line must end later than the first.
    EXPECT_GT(lines[2].until, lines[0].until);
    // The one-frame line is gone after a frame; the timed ones last.
    Testing::StepFrames(1);
    EXPECT_EQ(Engine::DebugLines::lines().size(), 2u);
}

TEST_F(LuaComponents, ShortcutsColourAGraphicAndFindOrAddAComponentByItsType) {
    // GetComponent gives nil when the object has none of the type, whereas GetOrAddComponent adds
    // one and returns that same component when asked again, here through the object's transform.
    Run(R"(
        local Z = LuaFramework.ZelmoUtil
        local object = Engine.SceneObject("Thing")
        local image = object:AddComponent(Engine.Image)
        Z.SetColor(image, 0.5, 0.25, 0, 1)
        assert(image.color == Engine.Color(0.5, 0.25, 0, 1))
        assert(Z.GetComponent(object, LuaFramework.LuaRoomTool) == nil)
        local added = Z.GetOrAddComponent(object, LuaFramework.LuaRoomTool)
        assert(added ~= nil and Z.GetOrAddComponent(object.transform, LuaFramework.LuaRoomTool) == added)
        assert(Z.GetComponent(object, LuaFramework.LuaRoomTool) == added)
    )");
}

/// Without a main script the event functions are unbound, as between a quit or a hot fix and the next main script.
class LuaComponentsBeforeMain : public Testing::LuaHost {};

TEST_F(LuaComponentsBeforeMain, ABehaviourDoesNotReportItsDestruction) {
    // With no resources there is no main script for Init to run, so Hero comes from the script
    // below.
    MountResources({});
    LuaManager::Init();
    LuaManager::Dotring(R"(
        Hero = {Awake = function() awoken = true end, Destroy = function() destroyed = true end}
        hero = Engine.SceneObject("Hero")
        hero:AddComponent(LuaFramework.LuaBehaviour)
        Engine.Destroy(hero)
    )");
    Testing::StepFrames(1);
    EXPECT_TRUE(Lua<bool>("awoken"));
    // `destroyed` stays nil unless Destroy runs, and comparing it with true turns that into a
    // boolean.
    EXPECT_FALSE(Lua<bool>("destroyed == true"));
}

}  // namespace
