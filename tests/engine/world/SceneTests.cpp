/*
 * Checks what happens to objects when scenes open and close, when a template is copied and when
 * messages are sent. Probes write their callbacks to the journal, and the tests empty it after
 * setup so that only the step under test remains to be compared. Much of the checking runs in Lua
 * against the same world that the C++ half has built, so both sides must agree on names, scenes
 * and references.
 */
#include "Probes.h"
#include "engine/world/Scenes.h"
#include "support/LuaTest.h"

using namespace Engine;
using Probes::Probe;
using Probes::TakeJournal;
using testing::ElementsAre;
using testing::HasSubstr;

namespace {

class World : public Testing::LuaTest {
protected:
    // Gives scripts a global `take`, which empties the same journal as TakeJournal does in C++.
    World() { Run("take = Test.Probe.Take"); }

    /// A root for a scene, with a probe; nothing of it wakes before the scene opens.
    static Ref<SceneObject> Dormant(const std::string& name) {
        const Ref<SceneObject> object = SceneObject::CreateDormant(name);
        object->AddComponent<Probe>();
        return object;
    }
};

TEST_F(World, ASingleLoadClosesTheOtherScenesButNotTheKeptObjects) {
    SceneObject::Create("old").AddComponent<Probe>();
    SceneObject& kept = SceneObject::Create("kept");
    SceneObject::Create("child", &kept.transform()).AddComponent<Probe>();
    // Called on the child, yet its root `kept` moves to the kept scene with it, as checked below.
    // The child's probe then notes nothing during the load.
    SceneObject::Find("child")->KeepAcrossScenes();
    const Ref<SceneObject> first = Dormant("first");
    first->GetComponent<Probe>()->hook = [](const std::string& callback) {
        // `first` wakes before `second`, so finding `second` here shows that all roots are in the
        // scene before any of them wakes.
        if (callback == "Awake") Probes::Note(SceneObject::Find("second") ? "second is there" : "second is missing");
    };
    const Ref<SceneObject> second = Dormant("second");
    TakeJournal();

    const Scene& level = Scenes::Open("Level", {first, second}, LoadSceneMode::Single);
    EXPECT_THAT(TakeJournal(), ElementsAre("old OnDisable", "old OnDestroy", "first Awake", "second is there",
                                           "first OnEnable", "second Awake", "second OnEnable"));
    EXPECT_EQ(&Scenes::active(), &level);
    EXPECT_EQ(kept.scene(), &Scenes::kept());
    // A new object goes to the active scene, which makes it the third root next to `first` and
    // `second`.
    EXPECT_EQ(SceneObject::Create("new").scene(), &level);
    Run(R"(
        assert(Engine.SceneObject.Find("old") == nil and Engine.SceneObject.Find("kept/child"))
        same({Engine.Scenes.active.name, Engine.SceneObject.Find("first").scene.name}, {"Level", "Level"})
        same(#Engine.Scenes.active.roots, 3)
    )");
}

TEST_F(World, AnAdditiveLoadLeavesTheActiveSceneAndClosingOneMovesThatOn) {
    Scene& first = Scenes::Open("First", {Dormant("a")}, LoadSceneMode::Single);
    Scene& second = Scenes::Open("Second", {Dormant("b")}, LoadSceneMode::Additive);
    TakeJournal();
    EXPECT_TRUE(second.isLoaded());
    Run(R"(
        local first, second = Engine.Scenes.Find("First"), Engine.Scenes.Find("Second")
        assert(Engine.Scenes.active == first)
        assert(Engine.SceneObject.Find("a").scene == first and Engine.SceneObject.Find("b").scene == second)
        Engine.Scenes.active = second
        assert(Engine.SceneObject("c").scene == second)
        Engine.Scenes.active = first
    )");
    // The scene of kept objects can never be the active one.
    EXPECT_THROW(Scenes::SetActive(Scenes::kept()), Error);
    Scenes::Close(first);
    EXPECT_THAT(TakeJournal(), ElementsAre("a OnDisable", "a OnDestroy"));
    // The reference to a closed scene can still be asked whether it is loaded, but the scene takes
    // no more objects and is no longer found by name.
    EXPECT_FALSE(first.isLoaded());
    EXPECT_EQ(&Scenes::active(), &second);
    EXPECT_THROW(SceneObject::Create("late").MoveToScene(first), Error);
    EXPECT_EQ(Scenes::Find("First"), nullptr);
}

// `inner`, `probe` and the entries of `many` that lie in the template become their counterparts in
// the copy, even `many[3]`, the template itself; `outside` stays shared. The template is inactive,
// so its copy is too, and nothing wakes before SetActive. `sawOwnChild` shows that the references
// were already re-pointed when Awake ran. Instantiating a component copies its whole object,
// children included, and gives the matching component of the copy.
TEST_F(World, ACopyPointsInsideItselfWhereTheTemplatePointedInsideTheTemplate) {
    Run(R"(
        local template = Engine.SceneObject("Template")
        local child = Engine.SceneObject("Child")
        child.transform.parent = template.transform
        child.transform.localPosition = Engine.Vector3(1, 2, 3)
        local outside = Engine.SceneObject("Outside")
        local link = template:AddComponent(Test.Linker)
        link.inner, link.outer, link.count = child, outside, 3
        link.probe = child:AddComponent(Test.Probe)
        link.many = {child, outside, template}
        template:SetActive(false)
        take()

        local copy = Engine.Instantiate(template)
        same({take(), copy.name, copy.activeSelf}, {{}, "Template", false})
        copy:SetActive(true)
        same(take(), {"Child Awake", "Child OnEnable"})
        local copied = copy:GetComponent(Test.Linker)
        local copiedChild = copy.transform:Find("Child").sceneObject
        assert(copied ~= link and copiedChild ~= child and copied.sawOwnChild)
        assert(copied.inner == copiedChild and copied.outer == outside and copied.count == 3)
        assert(copied.probe == copiedChild:GetComponent(Test.Probe))
        assert(#copied.many == 3 and copied.many[1] == copiedChild and copied.many[2] == outside)
        assert(copied.many[3] == copy)
        same(copiedChild.transform.localPosition, Engine.Vector3(1, 2, 3))
        assert(link.inner == child and link.many[3] == template and child.transform.parent == template.transform)

        local parent = Engine.SceneObject("Parent").transform
        local placed = Engine.Instantiate(link, parent)
        assert(placed ~= link and placed.transform.parent == parent and placed.inner.transform.parent == placed.transform)
        local moved = Engine.Instantiate(template, Engine.Vector3(5, 0, 0), Engine.Quaternion.identity)
        same(moved.transform.position, Engine.Vector3(5, 0, 0))
    )");
}

// SendMessage reaches both probes on the root but not the kid; BroadcastMessage reaches the kid
// too. The result tells whether a method took the message: an unknown name or an unfitting
// argument gives false. A method that throws still counts, and its error is logged without keeping
// the message from the next probe, hence two refusals.
TEST_F(World, MessagesReachTheDescribedMethodsOfThatName) {
    Run(R"(
        local root = Engine.SceneObject("root")
        root:AddComponent(Test.Probe)
        root:AddComponent(Test.Probe)
        local kid = Engine.SceneObject("kid")
        kid.transform.parent = root.transform
        kid:AddComponent(Test.Probe)
        take()

        assert(root:SendMessage("Ping", 1))
        same(take(), {"root Ping 1", "root Ping 1"})
        assert(not root:SendMessage("Nothing") and not root:SendMessage("Ping", "one"))
        assert(root:SendMessage("Fail"))
    )");
    TakeJournal();
    const Value two = 2;
    EXPECT_TRUE(SceneObject::Find("root")->BroadcastMessage("Ping", Arguments(&two, 1)));
    EXPECT_THAT(TakeJournal(), ElementsAre("root Ping 2", "root Ping 2", "kid Ping 2"));
    EXPECT_THAT(Testing::TakeErrors(), ElementsAre(HasSubstr("root refuses"), HasSubstr("root refuses")));
}

// The root's hook destroys the kid in the middle of the broadcast. The kid still gets its
// OnDisable and OnDestroy, but the message must skip it, so there is no "kid Ping 1".
TEST_F(World, AReceiverMayDestroyTheOthersAtOnce) {
    SceneObject& root = SceneObject::Create("root");
    root.AddComponent<Probe>().hook = [](const std::string& callback) {
        if (callback == "Ping") SceneObject::Find("root/kid")->DestroyNow();
    };
    SceneObject::Create("kid", &root.transform()).AddComponent<Probe>();
    TakeJournal();
    const Value one = 1;
    EXPECT_TRUE(root.BroadcastMessage("Ping", Arguments(&one, 1)));
    EXPECT_THAT(TakeJournal(), ElementsAre("root Ping 1", "kid OnDisable", "kid OnDestroy"));
}

}  // namespace
