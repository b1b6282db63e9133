/*
 * Checks raycasts, contact callbacks and agents in small scenes built from code or Lua. The
 * helpers place unit boxes and spheres; tests then cast rays at them, or move them, step fixed
 * steps and take what the listeners heard. A transform that has moved reaches the raycasts through
 * SyncTransforms, while the contact tests leave that to the step.
 */
#include "Listener.h"
#include "engine/physics/NavMeshAgent.h"
#include "engine/physics/Physics.h"
#include "engine/world/SceneObject.h"
#include "engine/world/Transform.h"
#include "support/LuaTest.h"

using namespace Engine;
using PhysicsTesting::Listener;
using testing::ElementsAre;
using testing::IsEmpty;

namespace {

/// Frames of 0.02 s hold exactly one fixed step each.
void StepFrame() { Testing::StepFrames(1, 0.02); }

// The box keeps its default size of one unit, so its faces lie 0.5 from the position; the
// distances expected below rest on that.
BoxCollider& AddBox(const std::string& name, Vector3 position, int layer = 0) {
    SceneObject& object = SceneObject::Create(name);
    object.transform().SetPosition(position);
    object.SetLayer(layer);
    return object.AddComponent<BoxCollider>();
}

SphereCollider& AddSphere(const std::string& name, Vector3 position, float radius) {
    SceneObject& object = SceneObject::Create(name);
    object.transform().SetPosition(position);
    return object.AddComponent<SphereCollider>([&](SphereCollider& sphere) { sphere.SetRadius(radius); });
}

// Starts at the origin and runs along z, so a unit box at z 5 is hit at 4.5.
const Ray AlongZ{{0, 0, 0}, {0, 0, 1}};

TEST(Raycasts, FindTheNearestColliderOnTheMaskedLayersWithinTheDistance) {
    AddBox("near", {0, 0, 5}, 8);
    AddBox("far", {0, 0, 10}, 0);
    AddBox("ignored", {0, 0, 2}, Layers::IgnoreRaycast);

    RaycastHit hit;
    // The box at z 2 is closer, but the default mask leaves out its layer, so "near" is the first
    // hit.
    ASSERT_TRUE(Physics::Raycast(AlongZ, hit));
    EXPECT_EQ(hit.collider->sceneObject().name(), "near");
    EXPECT_NEAR(hit.distance, 4.5f, 1e-3f);
    EXPECT_NEAR(hit.point.z, 4.5f, 1e-3f);
    EXPECT_NEAR(hit.normal.z, -1.0f, 1e-3f);

    // The mask lets through layer 0 alone, which hides "near" on layer 8. The face of "far" is at
    // 9.5, so the same cast limited to 9 finds nothing.
    ASSERT_TRUE(Physics::Raycast(AlongZ, hit, Infinity, 1 << 0));
    EXPECT_EQ(hit.collider->sceneObject().name(), "far");
    EXPECT_FALSE(Physics::Raycast(AlongZ, hit, 9, 1 << 0));
    // "near" begins at 4.5, just beyond the limit of 4. With all layers let in, the box at z 2 is
    // hit at 1.5.
    EXPECT_FALSE(Physics::Raycast(AlongZ, hit, 4, Physics::DefaultRaycastLayers));
    ASSERT_TRUE(Physics::Raycast(AlongZ, hit, 4, Physics::AllLayers));
    EXPECT_EQ(hit.collider->sceneObject().name(), "ignored");
    // A ray without a direction hits nothing, even with no limit on its distance.
    EXPECT_FALSE(Physics::Raycast(Ray{{0, 0, 0}, {0, 0, 0}}, hit));
}

TEST(Raycasts, AllHitsComeNearestFirstAndSeeMovedAndDisabledColliders) {
    BoxCollider& a = AddBox("a", {0, 0, 10});
    AddBox("b", {0, 0, 3});
    SphereCollider& c = AddSphere("c", {0, 0, 6}, 1);
    auto names = [] {
        std::vector<std::string> found;
        for (const RaycastHit& hit : Physics::RaycastAll(AlongZ)) found.push_back(hit.collider->sceneObject().name());
        return found;
    };
    EXPECT_THAT(names(), ElementsAre("b", "c", "a"));

    a.transform().SetPosition({0, 0, 1});
    // The cast would still find the box at its old place without this; disabling a collider below
    // needs no such call.
    Physics::SyncTransforms();
    EXPECT_THAT(names(), ElementsAre("a", "b", "c"));

    a.SetEnabled(false);
    EXPECT_THAT(names(), ElementsAre("b", "c"));
    // Only "b" begins within 4, at 2.5; the ball begins at 6 - 1 = 5.
    EXPECT_THAT(Physics::RaycastAll(AlongZ, 4), testing::SizeIs(1));

    // A ball grows with the largest of its object's scales.
    c.transform().SetLocalScale({1, 2, 1});
    Physics::SyncTransforms();
    // The scale of 2 along y doubles the radius along z too, so the ball begins at 6 - 2 = 4. It
    // is the last hit because "a" is still disabled.
    EXPECT_NEAR(Physics::RaycastAll(AlongZ).back().distance, 4, 1e-3f);
}

class LuaRaycasts : public Testing::LuaTest {};

TEST_F(LuaRaycasts, ReachLuaWithTheHitAsAFurtherResult) {
    AddBox("wall", {0, 0, 5});
    // The wall is hit at 4.5, so the cast limited to 3 fails. The variable box is global on
    // purpose, as the second script compares the hit with it.
    Run(R"(
        local ok, hit = Engine.Physics.Raycast(Engine.Ray(Engine.Vector3(0, 0, 0), Engine.Vector3(0, 0, 1)))
        assert(ok and hit.collider.name == "wall" and math.abs(hit.distance - 4.5) < 1e-3)
        assert(not Engine.Physics.Raycast(Engine.Ray(Engine.Vector3(0, 0, 0), Engine.Vector3(0, 0, 1)), 3))

        -- A shape set from Lua reaches the world at once.
        box = Engine.SceneObject("post"):AddComponent(Engine.BoxCollider)
        box.transform.position = Engine.Vector3(0, 0, 2)
        box.size = Engine.Vector3(1, 1, 2)
        box.isTrigger = true
    )");
    // The new position has to reach the world before the next script casts. A box two units deep
    // at z 2 begins at 1, and it is hit although it is a trigger.
    Physics::SyncTransforms();
    Run(R"(
        local ok, hit = Engine.Physics.Raycast(Engine.Ray(Engine.Vector3(0, 0, 0), Engine.Vector3(0, 0, 1)), 10)
        assert(ok and hit.collider == box and math.abs(hit.distance - 1) < 1e-3 and box.isTrigger)
    )");
}

// The references point into objects of the scene and must not be used once those are destroyed.
struct Pair {
    BoxCollider& mover;
    Listener& moverHears;
    Listener& standerHears;
};

// Puts two unit boxes 5 apart, so they start without touching. Only the stander becomes a trigger,
// yet that is enough for both sides to hear trigger calls.
Pair MakePair(bool trigger) {
    BoxCollider& stander = AddBox("stander", {0, 0, 0});
    stander.SetIsTrigger(trigger);
    BoxCollider& mover = AddBox("mover", {5, 0, 0});
    return {mover, mover.sceneObject().AddComponent<Listener>(), stander.sceneObject().AddComponent<Listener>()};
}

TEST(Contacts, BeginStayAndEndOverFixedSteps) {
    for (const bool trigger : {false, true}) {
        SCOPED_TRACE(trigger ? "trigger" : "solid");
        const std::string prefix = trigger ? "Trigger" : "";
        Pair pair = MakePair(trigger);
        StepFrame();
        EXPECT_THAT(pair.moverHears.Take(), IsEmpty());

        // At x 0.5 the boxes overlap by half a unit. The first step tells Enter alone, each
        // further step one Stay, and the step after they part a single Exit.
        pair.mover.transform().SetPosition({0.5f, 0, 0});
        StepFrame();
        EXPECT_THAT(pair.moverHears.Take(), ElementsAre(prefix + "Enter stander"));
        EXPECT_THAT(pair.standerHears.Take(), ElementsAre(prefix + "Enter mover"));
        StepFrame();
        StepFrame();
        EXPECT_THAT(pair.moverHears.Take(), ElementsAre(prefix + "Stay stander", prefix + "Stay stander"));
        EXPECT_THAT(pair.standerHears.Take(), ElementsAre(prefix + "Stay mover", prefix + "Stay mover"));

        pair.mover.transform().SetPosition({5, 0, 0});
        StepFrame();
        EXPECT_THAT(pair.moverHears.Take(), ElementsAre(prefix + "Exit stander"));
        EXPECT_THAT(pair.standerHears.Take(), ElementsAre(prefix + "Exit mover"));
        StepFrame();
        EXPECT_THAT(pair.moverHears.Take(), IsEmpty());

        // Both objects must go before the trigger round, which puts its own boxes in the same
        // places.
        Destroy(&pair.mover.sceneObject());
        Destroy(&pair.standerHears.sceneObject());
        StepFrame();
    }
}

// A box and a sphere around the same centre overlap fully, but they belong to one object, so no
// contact is told.
TEST(Contacts, TheShapesOfOneObjectNeverTouchEachOther) {
    BoxCollider& box = AddBox("one", {0, 0, 0});
    box.sceneObject().AddComponent<SphereCollider>();
    Listener& hears = box.sceneObject().AddComponent<Listener>();
    StepFrame();
    EXPECT_THAT(hears.Take(), IsEmpty());
}

TEST(Contacts, AColliderDestroyedMidContactEndsItsContacts) {
    Pair pair = MakePair(false);
    pair.mover.transform().SetPosition({0.5f, 0, 0});
    // The stander's listener destroys the mover on its first stay, while the step is still telling of contacts.
    pair.standerHears.hook = [&](const std::string& what) {
        if (what == "Stay") pair.mover.sceneObject().DestroyNow();
    };
    // The first step tells Enter; the second tells Stay, whose hook destroys the mover, and Exit
    // must still follow. From then on only the stander's side of the pair may be read.
    StepFrame();
    StepFrame();
    EXPECT_THAT(pair.standerHears.Take(), ElementsAre("Enter mover", "Stay mover", "Exit mover"));
    StepFrame();
    StepFrame();
    EXPECT_THAT(pair.standerHears.Take(), IsEmpty());
    // The ray passes through the place of the mover's centre, so a shape left behind there would
    // be a second hit.
    const std::vector<RaycastHit> hits = Physics::RaycastAll(Ray{{0.5f, 0, -5}, {0, 0, 1}});
    ASSERT_THAT(hits, testing::SizeIs(1));
    EXPECT_EQ(hits[0].collider->sceneObject().name(), "stander");
}

TEST(Contacts, ADisabledListenerHearsNothing) {
    Pair pair = MakePair(false);
    pair.mover.transform().SetPosition({0.5f, 0, 0});
    // Silence is kept per listener: the mover's hears nothing, while the stander's is still told
    // of the same contact.
    pair.moverHears.SetEnabled(false);
    StepFrame();
    EXPECT_THAT(pair.moverHears.Take(), IsEmpty());
    EXPECT_THAT(pair.standerHears.Take(), ElementsAre("Enter mover"));
}

TEST(NavMeshAgents, WalkStraightToTheDestinationAtTheirSpeedAndArrive) {
    SceneObject& bus = SceneObject::Create("bus");
    NavMeshAgent& agent = bus.AddComponent<NavMeshAgent>();
    agent.speed = 2;
    StepFrame();
    ASSERT_TRUE(agent.SetDestination({3, 0, 4}));
    EXPECT_NEAR(agent.remainingDistance(), 5, 1e-4f);
    // The way to (3, 0, 4) is 5 long. One second at speed 2 leaves 3 and covers two fifths of it,
    // so x is 3 * 2 / 5 = 1.2.
    Testing::StepFrames(1, 1.0);
    EXPECT_NEAR(agent.remainingDistance(), 3, 1e-4f);
    EXPECT_NEAR(bus.transform().position().x, 1.2f, 1e-4f);
    // Two more seconds would cover 4 with only 3 left, so the agent must stop at the destination
    // and not run past it.
    Testing::StepFrames(2, 1.0);
    EXPECT_NEAR(bus.transform().position().x, 3, 1e-4f);
    EXPECT_NEAR(bus.transform().position().z, 4, 1e-4f);
    EXPECT_EQ(agent.remainingDistance(), 0);

    agent.isStopped = true;
    // A stopped agent stays where it is even when given a new destination; a disabled one refuses
    // the destination and returns false.
    agent.SetDestination({0, 0, 0});
    Testing::StepFrames(1, 1.0);
    EXPECT_NEAR(bus.transform().position().x, 3, 1e-4f);
    agent.SetEnabled(false);
    EXPECT_FALSE(agent.SetDestination({1, 1, 1}));
}

}  // namespace
