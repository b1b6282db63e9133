/*
 * Checks pools that make copies of a template object, hand them out, take them back and reuse
 * them, and the service that registers pools by name. The fixture gives Lua a service, a template
 * T and helper functions, and the tests drive the pools from there. T carries a Hearing component,
 * so its copies count the spawn and despawn messages they receive. Copy names such as T001 show
 * whether a copy was reused or newly made. Log messages are taken out and compared in C++ after
 * the Lua part. Destroyed objects are checked after a step, once the destruction has taken effect.
 */
#include "core/Pool.h"
#include "core/PoolService.h"
#include "engine/meta/TypeBuilder.h"
#include "engine/world/SceneObject.h"
#include "engine/world/Scenes.h"
#include "support/LuaTest.h"

using namespace Engine;
using testing::ElementsAre;
using testing::IsEmpty;
using XFramework::Service::Pools::Pool;
using XFramework::Service::Pools::PoolOptions;

namespace {

/// Counts what a copy hears, and lets Lua react to it.
struct Hearing : Component {
    static void Describe(TypeBuilder<Hearing>& type) {
        type.Field("spawns", &Hearing::spawns)
            .Field("despawns", &Hearing::despawns)
            .StaticField("react", &react)
            .Method("OnSpawn", [](Hearing& self) { self.Hear("OnSpawn", self.spawns); })
            .Method("OnDespawn", [](Hearing& self) { self.Hear("OnDespawn", self.despawns); });
    }

    void Hear(const std::string& message, int& count) {
        // The count goes up before Lua reacts, so a reaction that reads it already sees the
        // current message.
        ++count;
        react(message, sceneObject());
    }

    // One reaction is shared by all copies and outlives a test, so a test that sets it must also
    // clear it.
    static inline Delegate<void(const std::string&, SceneObject&)> react;
    int spawns = 0;
    int despawns = 0;
};

class ScenePools : public Testing::LuaTest {
public:
    // The type has to be registered before the first fixture is constructed, because the
    // constructor's Lua code already names Tests.Hearing.
    static void SetUpTestSuite() { Register<Hearing, Component>("Tests.Hearing"); }

protected:
    ScenePools() {
        // A pool as the scene editor sets one up: its entries are there before it wakes.
        using Place = Delegate<Pool*(std::string, std::vector<Ref<PoolOptions>>)>;
        Set("placePool", Place([](std::string name, std::vector<Ref<PoolOptions>> entries) {
                return &SceneObject::Create(std::move(name)).AddComponent<Pool>([&](Pool& pool) {
                    pool._PoolOptions = std::move(entries);
                });
            }));
        // These names are Lua globals so that the later chunks of a test can use them. heard()
        // gives the pair of spawns and despawns, so {2, 1} means spawned twice and taken back
        // once.
        Run(R"(
            PoolService = XFramework.Service.PoolService
            PoolService.Init()
            service = PoolService.instance
            T = Engine.SceneObject("T")
            T:AddComponent(Tests.Hearing)
            function names(copies)
                local found = {}
                for i, copy in ipairs(copies) do found[i] = copy.name end
                return found
            end
            function heard(copy)
                local hearing = copy:GetComponent(Tests.Hearing)
                return {hearing.spawns, hearing.despawns}
            end
        )");
    }
};

// Positions in the pool start at 0 and cover only copies that are out. "b" is taken back before
// "a", so the next spawn reuses "b", sets its new position and sends a second spawn message.
// DestroyUnused(false) removes all three idle copies, yet the next one is T004: numbers aren't
// given out again. By then one copy is out, so position 1 raises an error.
TEST_F(ScenePools, CopiesAreNamedInTurnAndTheOldestIdleCopyIsReusedFirst) {
    Run(R"(
        service:CreatePool("P")
        local pool = service:GetPool("P")
        same(service.servicename, "PoolService")
        local a, b, c = pool:Spawn(T), pool:Spawn(T, Engine.Vector3(1, 2, 3), Engine.Quaternion.identity), pool:Spawn(T)
        same(names {a, b, c}, {"T001", "T002", "T003"})
        assert(b.transform.parent == pool.transform and b.transform.position == Engine.Vector3(1, 2, 3))
        same({pool.Count, pool[0], pool[2], heard(a)}, {3, a, c, {1, 0}})

        pool:Despawn(b)
        pool:Despawn(a)
        same({pool.Count, b.activeSelf, heard(b)}, {1, false, {1, 1}})
        local again = pool:Spawn("T", Engine.Vector3(0, 5, 0), Engine.Quaternion.identity)
        assert(again == b and again.activeSelf and again.transform.position == Engine.Vector3(0, 5, 0))
        same(heard(b), {2, 1})

        pool:Despawn(b)
        pool:Despawn(c)
        pool:DestroyUnused(false)
        step()
        assert(not Engine.IsAlive(a) and not Engine.IsAlive(b) and not Engine.IsAlive(c))
        same(pool:Spawn(T).name, "T004")
        fails("no position", function() return pool[1] end)
    )");
}

// A name can't bring a template with it, so the first call gives nil and adds no entry. Spawning T
// itself creates the entry. After that the name finds it, and since T001 is still out, a second
// copy is made in the same entry.
TEST_F(ScenePools, SpawnByNameFindsOnlyEntriesThatExist) {
    Run(R"(
        service:CreatePool("P")
        local pool = service:GetPool("P")
        assert(pool:Spawn("T") == nil and #pool._PoolOptions == 0)
        pool:Spawn(T)
        same(#pool._PoolOptions, 1)
        same(pool:Spawn("T").name, "T002")
        same({#pool._PoolOptions, pool._PoolOptions[1].totalCount}, {1, 2})
    )");
}

// The first entry has no template and comes before the others, so a preload that gave up there
// would leave T and U without copies. Preloaded copies are inactive, sit under the pool, don't
// count as out and have heard no message. The first two spawns use them up, and the third makes
// T003.
TEST_F(ScenePools, APlacedPoolPreloadsEachEntryAndOneWithoutATemplateHoldsUpNoOther) {
    Run(R"(
        local U = Engine.SceneObject("U")
        local pool = placePool("Placed", {{preLoad = 1}, {prefab = T, preLoad = 2}, {prefab = U, preLoad = 1}})
        assert(service:GetPool("Placed") == pool and pool.container == pool.transform)
        same({pool._PoolOptions[2].totalCount, pool._PoolOptions[3].totalCount, pool.Count}, {2, 1, 0})
        local idle = pool.transform:GetChild(0).sceneObject
        same({idle.name, idle.activeSelf, heard(idle)}, {"T001", false, {0, 0}})
        same(names {pool:Spawn(T), pool:Spawn(T), pool:Spawn(T)}, {"T001", "T002", "T003"})
    )");
    EXPECT_THAT(Testing::TakeLog(LogType::Warning), ElementsAre("Prefab in pool empty! Please check references."));
}

// The limit is compared with all copies of the entry, idle ones included, when a new one would be
// made. With three copies in existence and maxCount lowered to 1, the idle first copy is still
// handed out, and only the next spawn gives nil.
TEST_F(ScenePools, TheLimitStopsOnlyNewCopies) {
    Run(R"(
        local pool = placePool("Limited", {{prefab = T, limit = true, maxCount = 3}})
        local first = pool:Spawn(T)
        pool:Spawn(T)
        pool:Spawn(T)
        assert(pool:Spawn(T) == nil)
        same({pool.Count, pool._PoolOptions[1].totalCount}, {3, 3})
        pool:Despawn(first)
        pool._PoolOptions[1].maxCount = 1
        assert(pool:Spawn(T) == first and pool:Spawn(T) == nil)
    )");
}

// A stranger keeps its state and parent. A copy that is already back is treated like a stranger:
// it brings a warning and no second despawn message. Passing nil is ignored without a warning, so
// two warnings are expected and not three.
TEST_F(ScenePools, DespawnWarnsOfCopiesThatThePoolDidNotHandOut) {
    Run(R"(
        service:CreatePool("P")
        local pool = service:GetPool("P")
        local stranger = Engine.SceneObject("Stranger")
        pool:Despawn(stranger)
        pool:Despawn(nil)
        local copy = pool:Spawn(T)
        pool:Despawn(copy)
        pool:Despawn(copy)
        assert(stranger.activeSelf and stranger.transform.parent == nil)
        same(heard(copy), {1, 1})
    )");
    EXPECT_THAT(Testing::TakeLog(LogType::Warning), ElementsAre("Can't despawn - Prefab not found: Stranger in Pool P",
                                                                "Can't despawn - Prefab not found: T001 in Pool P"));
}

// The delay of 2 s ends with the 120th step of default length, so after 119 steps "later" is still
// active. It was moved to another parent and has to return to the pool. For "now", already taken
// back, the late despawn sends no second message.
TEST_F(ScenePools, ADelayedDespawnWaitsScaledTimeAndThenLetsAnEarlierDespawnStand) {
    Run(R"(
        service:CreatePool("P")
        local pool = service:GetPool("P")
        local later, now, gone = pool:Spawn(T), pool:Spawn(T), pool:Spawn(T)
        local elsewhere = Engine.SceneObject("Elsewhere").transform
        later.transform.parent = elsewhere
        pool:Despawn(later, 2)
        pool:Despawn(now, 2)
        pool:Despawn(now)
        pool:Despawn(gone, 2)
        Engine.Destroy(gone)
        step(119)
        assert(later.activeSelf and not now.activeSelf)
        step()
        assert(not later.activeSelf and later.transform.parent == pool.transform)
        same({heard(later), heard(now), pool.Count}, {{1, 1}, {1, 1}, 0})
    )");
    // Neither the copy that was already back nor the one destroyed during the delay may cause a
    // warning when its time comes.
    EXPECT_THAT(Testing::TakeLog(LogType::Warning), IsEmpty());
}

// In the second round T001 and T004 are destroyed while the pool still lists them as out. The
// sweep has to drop such dead entries to reach a count of 0 and finish. Three copies are left:
// T002, T003 and T005 are reused, and the fourth spawn makes T006.
TEST_F(ScenePools, DeactivatingAllInstancesEndsAlsoWhenACopyWasDestroyedFromOutside) {
    Run(R"(
        service:CreatePool("P")
        local pool = service:GetPool("P")
        local copies = {}
        for i = 1, 5 do copies[i] = pool:Spawn(T) end
        service:DeactivateAllInstances("P")
        local despawns = 0
        for _, copy in ipairs(copies) do
            assert(not copy.activeSelf)
            despawns = despawns + heard(copy)[2]
        end
        same({despawns, pool.Count}, {5, 0})

        for i = 1, 5 do pool:Spawn(T) end
        Engine.Destroy(copies[1])
        Engine.Destroy(copies[4])
        step()
        service:DeactivateAllInstances("P")
        same({pool.Count, pool._PoolOptions[1].totalCount}, {0, 3})
        same(names {pool:Spawn(T), pool:Spawn(T), pool:Spawn(T), pool:Spawn(T)}, {"T002", "T003", "T005", "T006"})
        service:DeactivateAllInstances("Q")
    )");
    // An unknown pool name is logged and doesn't raise a Lua error, so the chunk runs to its end.
    EXPECT_THAT(Testing::TakeErrors(), ElementsAre("Pool Manager couldn't find Pool to deactive instances: Q"));
}

// With preLoad 2, the limited clean-up keeps two of the five idle copies, those that were taken
// back first. The next two spawns reuse T001 and T002. The third makes T006, as the numbers of the
// destroyed copies stay used.
TEST_F(ScenePools, ALimitedClearUpKeepsTheFirstIdleCopies) {
    Run(R"(
        local pool = placePool("Placed", {{prefab = T, preLoad = 2}})
        local copies = {}
        for i = 1, 5 do copies[i] = pool:Spawn(T) end
        for i = 1, 5 do pool:Despawn(copies[i]) end
        pool:DestroyUnused(true)
        step()
        same({pool._PoolOptions[1].totalCount, pool.transform.childCount}, {2, 2})
        same(names {pool:Spawn(T), pool:Spawn(T), pool:Spawn(T)}, {"T001", "T002", "T006"})
    )");
}

// Destroying one of three idle copies takes T003, the opposite end from where a spawn would begin.
// Asking for exactly the two that are left is fine. One more finds none idle and brings a warning,
// while a negative count raises an error at the call.
TEST_F(ScenePools, DestroyCountTakesTheNewestIdleCopiesAndWarnsWhenThereAreTooFew) {
    Run(R"(
        local pool = placePool("Placed", {{prefab = T, preLoad = 3}})
        local entry = pool._PoolOptions[1]
        pool:DestroyPrefabCount(T, 1)
        step()
        same({entry.totalCount, names {pool.transform:GetChild(0), pool.transform:GetChild(1)}}, {2, {"T001", "T002"}})
        pool:DestroyPrefabCount(T, 2)
        step()
        same(entry.totalCount, 0)
        pool:DestroyPrefabCount(T, 1)
        fails("out of range", pool.DestroyPrefabCount, pool, T, -1)
        pool:DestroyPrefabCount(Engine.SceneObject("U"), 1)
    )");
    // The adjacent literals join into a single string, so exactly one warning is expected.
    EXPECT_THAT(Testing::TakeLog(LogType::Warning),
                ElementsAre("Destroy Count value: 1 is greater than inactive Count: 0. Destroying all available "
                            "inactive objects of type: T. Use ClearUpUnused(false) instead to achieve the same."));
    // U has no entry in this pool, which is logged as an error and not as a warning.
    EXPECT_THAT(Testing::TakeErrors(), ElementsAre("Prefab to destroy count of Pool Placed not found: U"));
}

// A second CreatePool("A") leaves the first pool in place. ContainsPool may be asked about an
// unknown name without a log entry, while GetPool logs one and gives nil.
// DestroyAllInactive(false) spares the copy that is out, whereas ClearAllInstance(false) destroys
// copies that are out too. Destroying a pool takes the copies it has handed out with it and frees
// its name.
TEST_F(ScenePools, TheRegistryNamesEachLivePoolOnce) {
    Run(R"(
        service:CreatePool("A")
        service:CreatePool("A")
        service:CreatePool("B")
        local a, b = service:GetPool("A"), service:GetPool("B")
        assert(a.transform.parent == service.transform and service.Pools.B == b)
        same({service:ContainsPool("A"), service:ContainsPool("C"), service:GetPool("C")}, {true, false, nil})
        local copy, idle, inA = a:Spawn(T), b:Spawn(T), a:Spawn(T)
        b:Despawn(idle)
        service:DestroyAllInactive(false)
        step()
        assert(copy.activeSelf and not Engine.IsAlive(idle))
        service:ClearAllInstance(false)
        step()
        assert(not Engine.IsAlive(copy) and not Engine.IsAlive(inA))

        local held = a:Spawn(T)
        service:DestroyPool("A")
        service:DestroyPool("A")
        step()
        assert(not Engine.IsAlive(a) and not Engine.IsAlive(held) and not service:ContainsPool("A"))
        service:DestroyAllPools()
        step()
        local left = 0
        for _ in pairs(service.Pools) do left = left + 1 end
        assert(not Engine.IsAlive(b) and left == 0)
    )");
    EXPECT_THAT(Testing::TakeErrors(),
                ElementsAre("Pool Manager already contains Pool: A", "Pool Manager couldn't find Pool to return: C",
                            "Pool Manager couldn't find Pool to destroy: A"));
}

// The pool belongs to "Level" because that scene is open when it is placed. "placed" is a Lua
// global, so that the chunk after the scene change can still compare against it.
TEST_F(ScenePools, TheNameOfAPoolThatWentWithItsSceneCanBeTakenAgain) {
    Scenes::Open("Level", {}, LoadSceneMode::Single);
    Run(R"(
        placed = placePool("P", {})
        assert(service:ContainsPool("P"))
    )");
    // A Single load removes "Level" and the pool in it without any call to DestroyPool, so the
    // registry has to let go of the name by itself.
    Scenes::Open("Next", {}, LoadSceneMode::Single);
    Run(R"(
        assert(not Engine.IsAlive(placed) and not service:ContainsPool("P"))
        service:CreatePool("P")
        local pool = service:GetPool("P")
        assert(Engine.IsAlive(pool) and pool ~= placed)
        service:Add(pool)
    )");
    // The error comes from the closing Add(): a name that is taken is refused even for the very
    // pool that holds it. CreatePool("P") itself must log nothing.
    EXPECT_THAT(Testing::TakeErrors(), ElementsAre("Pool Manager already contains Pool: P"));
}

// Each despawn at once spawns a copy again, so a sweep that went on until the count reached 0
// would never finish. It has to end with three active copies out. In the second part the spawn
// message destroys the pool while Spawn is still running. The call must still return its copy, and
// the copy is gone with the pool after the step.
TEST_F(ScenePools, WhatACopyHearsMayDestroyThePoolOrSpawnAgain) {
    Run(R"(
        service:CreatePool("P")
        local pool = service:GetPool("P")
        for i = 1, 3 do pool:Spawn(T) end
        Tests.Hearing.react = function(message, copy)
            if message == "OnDespawn" then pool:Spawn(T) end
        end
        service:DeactivateAllInstances("P")
        same(pool.Count, 3)
        for i = 0, 2 do assert(pool[i].activeSelf) end

        Tests.Hearing.react = function(message, copy) Engine.Destroy(pool.sceneObject) end
        local last = pool:Spawn(T)
        assert(last ~= nil)
        step()
        assert(not Engine.IsAlive(pool) and not Engine.IsAlive(last))
        Tests.Hearing.react = nil
    )");
}

}  // namespace
