/*
 * Checks when components receive their callbacks, using probes that write entries such as "a
 * Update" to a shared journal. Taking the journal also empties it, so each comparison covers what
 * happened since the previous one. Tests create objects, step frames by hand, and change or
 * destroy things between frames or from a probe's hook, which runs inside a callback. Part of the
 * cases are driven from Lua and part from C++, over the same engine functions.
 */
#include "Probes.h"
#include "engine/world/Frame.h"
#include "support/LuaTest.h"

using namespace Engine;
using Probes::Probe;
using Probes::TakeJournal;
using testing::Contains;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsSupersetOf;
using testing::Not;

namespace {

class Components : public Testing::LuaTest {
protected:
    // Makes globals for the scripts below: pause and focus call the engine's frame functions
    // directly, and take empties the journal.
    Components() {
        Set("pause", Delegate<void(bool)>(&Frame::Pause));
        Set("focus", Delegate<void(bool)>(&Frame::Focus));
        Run("take = Test.Probe.Take");
    }

    /// Frames of 0.02 s hold exactly one fixed step each.
    static void StepFrame() { Testing::StepFrames(1, 0.02); }

    // Counts entries by their ending. The leading blank matters: "a LateUpdate" ends with "Update"
    // but not with " Update", so the three kinds of update are counted apart.
    static size_t CountOf(const std::string& callback, const std::vector<std::string>& journal) {
        return std::ranges::count_if(journal,
                                     [&](const std::string& entry) { return entry.ends_with(" " + callback); });
    }

    // The probe belongs to the new object and dies with it; a test that looks at it after
    // destruction needs a Ref in place of this reference.
    static Probe& AddProbe(const std::string& name, Transform* parent = nullptr) {
        return SceneObject::Create(name, parent).AddComponent<Probe>();
    }
};

// A frame of 0.05 s holds two whole fixed steps of 0.02 s, hence two FixedUpdates before one
// Update. Enabling again does not repeat Start. Destroy takes effect at the end of the next frame,
// so the object is still alive after the call and gets one more round of updates before OnDisable
// and OnDestroy.
TEST_F(Components, CallbacksComeInOrderEachInItsFrame) {
    Run(R"(
        local o = Engine.SceneObject("a")
        local p = o:AddComponent(Test.Probe)
        same(take(), {"a Awake", "a OnEnable"})
        step(1, 0.02)
        same(take(), {"a Start", "a FixedUpdate", "a Update", "a LateUpdate"})
        step(1, 0.05)
        same(take(), {"a FixedUpdate", "a FixedUpdate", "a Update", "a LateUpdate"})

        p.enabled = false
        step(1, 0.02)
        p.enabled = true
        pause(true)
        focus(false)
        pause(false)
        same(take(), {"a OnDisable", "a OnEnable", "a OnApplicationPause true", "a OnApplicationFocus false",
                      "a OnApplicationPause false"})

        Engine.Destroy(o)
        assert(Engine.IsAlive(p) and p.enabled and o.activeSelf)
        step(1, 0.02)
        same(take(), {"a FixedUpdate", "a Update", "a LateUpdate", "a OnDisable", "a OnDestroy"})
        assert(not Engine.IsAlive(p) and not Engine.IsAlive(o))
    )");
}

// b is added during a's Start and still starts in that round, so it takes part in the whole frame.
// c is added during Update: it wakes at once, but its Start and its updates wait for the next
// frame.
TEST_F(Components, StartComesBeforeTheFirstUpdateWhenEverTheComponentWasAdded) {
    Run(R"(
        local a = Engine.SceneObject("a"):AddComponent(Test.Probe)
        a.hook = function(callback)
            if callback == "Start" then Engine.SceneObject("b"):AddComponent(Test.Probe) end
            if callback == "Update" and not c then c = Engine.SceneObject("c"):AddComponent(Test.Probe) end
        end
        take()
        step(1, 0.02)
        same(take(), {"a Start", "b Awake", "b OnEnable", "b Start",
                      "a FixedUpdate", "b FixedUpdate", "a Update", "c Awake", "c OnEnable", "b Update",
                      "a LateUpdate", "b LateUpdate"})
        step(1, 0.02)
        same(take(), {"c Start", "a FixedUpdate", "b FixedUpdate", "c FixedUpdate", "a Update", "b Update",
                      "c Update", "a LateUpdate", "b LateUpdate", "c LateUpdate"})
    )");
}

// Awake depends on the object being active together with its parents, not on the enabled flag;
// OnEnable and Start wait for both. While the child itself is off, switching its parent changes
// nothing. Moving it under an inactive object disables it and moving it out enables it again,
// without another Awake or Start.
TEST_F(Components, AComponentWakesWithItsObjectAndStartsOnlyOnceEnabled) {
    Run(R"(
        local parent = Engine.SceneObject("parent")
        local child = Engine.SceneObject("child")
        child.transform.parent = parent.transform
        parent:SetActive(false)
        local p = child:AddComponent(Test.Probe)
        p.enabled = false
        same({take(), child.activeSelf}, {{}, true})

        parent:SetActive(true)
        step(1, 0.02)
        same(take(), {"child Awake"})
        p.enabled = true
        step(1, 0.02)
        same(take(), {"child OnEnable", "child Start", "child FixedUpdate", "child Update", "child LateUpdate"})

        child:SetActive(false)
        parent:SetActive(false)
        parent:SetActive(true)
        same(take(), {"child OnDisable"})
        child:SetActive(true)

        local off = Engine.SceneObject("off")
        off:SetActive(false)
        child.transform.parent = off.transform
        child.transform.parent = nil
        same(take(), {"child OnEnable", "child OnDisable", "child OnEnable"})
        step(1, 0.02)
        same(take(), {"child FixedUpdate", "child Update", "child LateUpdate"})
    )");
}

// During a's Update, b is disabled and misses its turn at once, while c is only marked for
// destruction and still gets Update and LateUpdate. d wakes immediately but starts in the next
// frame. When b is enabled again it gets OnEnable and no second Start.
TEST_F(Components, TheListMayChangeWhileItIsWalked) {
    Run(R"(
        local a = Engine.SceneObject("a"):AddComponent(Test.Probe)
        local b = Engine.SceneObject("b"):AddComponent(Test.Probe)
        local c = Engine.SceneObject("c"):AddComponent(Test.Probe)
        step(1, 0.02)
        take()
        a.hook = function(callback)
            if callback ~= "Update" then return end
            a.hook = nil
            b.enabled = false
            Engine.Destroy(c.sceneObject)
            Engine.SceneObject("d"):AddComponent(Test.Probe)
            assert(Engine.IsAlive(c))
        end
        step(1, 0.02)
        same(take(), {"a FixedUpdate", "b FixedUpdate", "c FixedUpdate", "a Update", "b OnDisable", "d Awake",
                      "d OnEnable", "c Update", "a LateUpdate", "c LateUpdate", "c OnDisable", "c OnDestroy"})
        assert(not Engine.IsAlive(c))
        b.enabled = true
        step(1, 0.02)
        same(take(), {"b OnEnable", "d Start", "a FixedUpdate", "b FixedUpdate", "d FixedUpdate", "a Update",
                      "b Update", "d Update", "a LateUpdate", "b LateUpdate", "d LateUpdate"})
    )");
}

TEST_F(Components, ACallbackMayDestroyItsOwnerAndOthersAtOnce) {
    Probe& a = AddProbe("a");
    Probe& b = AddProbe("b");
    AddProbe("c");
    std::vector<Probe*> sleepers;
    sleepers.reserve(100);
    for (int i = 0; i < 100; ++i) sleepers.push_back(&AddProbe("z"));
    // Lets the sleepers start while enabled, so that no Start is due when they wake later.
    StepFrame();
    for (Probe* sleeper : sleepers) sleeper->SetEnabled(false);
    TakeJournal();

    // Waking the sleepers makes the list that is being walked grow, many times over.
    a.hook = [&](const std::string& callback) {
        if (callback != "Update") return;
        for (Probe* sleeper : sleepers) sleeper->SetEnabled(true);
        // DestroyNow does not wait for the end of the frame: b is gone before its turn to update.
        // a comes last because the running hook belongs to it, and nothing captured is used after
        // that.
        b.sceneObject().DestroyNow();
        a.sceneObject().DestroyNow();
    };
    // These references turn false when their objects die, so they can be tested after the frame,
    // unlike a and b themselves.
    const Ref<Probe> gone[] = {a, b};
    StepFrame();
    EXPECT_FALSE(gone[0] || gone[1]);
    const std::vector<std::string> journal = TakeJournal();
    EXPECT_THAT(journal, IsSupersetOf({"a OnDisable", "a OnDestroy", "b OnDisable", "b OnDestroy"}));
    EXPECT_THAT(journal, Not(Contains("b Update")));
    // The two are a, whose hook did all this, and c.
    EXPECT_EQ(CountOf("Update", journal), 2) << "the woken ones update from the next frame on";
    // c and the 100 sleepers: the walk for LateUpdate begins after they woke, so they take part in
    // it although they missed Update.
    EXPECT_EQ(CountOf("LateUpdate", journal), 1 + sleepers.size());
    StepFrame();
    EXPECT_EQ(CountOf("Update", TakeJournal()), 1 + sleepers.size());
}

TEST_F(Components, ADestroyedObjectIsAnErrorThatNamesTheMemberAndAnEmptyArgument) {
    Ref<SceneObject> empty;
    Ref<SceneObject> gone = SceneObject::Create("gone");
    const Ref<Probe> probe = gone->AddComponent<Probe>();
    Set("probe", probe);
    Destroy(gone);
    // Destroy only marks the object; it dies in the frame stepped next.
    EXPECT_TRUE(gone);
    Testing::StepFrames();

    EXPECT_FALSE(gone || probe);
    // A reference to a destroyed object equals nullptr but still differs from one that was never
    // set, which lets the two messages below tell the cases apart.
    EXPECT_TRUE(gone == nullptr && gone != empty);
    EXPECT_THAT([&] { gone->name(); }, testing::ThrowsMessage<DeadObjectError>(HasSubstr("has been destroyed")));
    EXPECT_THAT([&] { empty->name(); }, testing::ThrowsMessage<DeadObjectError>(HasSubstr("is empty")));
    // Lua errors name the type and the member, or the argument, that met the dead object. Two uses
    // are accepted: a destroyed parent counts as nil, and destroying an object again does nothing.
    Run(R"(
        fails("Probe.enabled: the object has been destroyed", function() return probe.enabled end)
        fails("Probe.hook: the object has been destroyed", function() probe.hook = nil end)
        fails("Probe.Ping: the object has been destroyed", function() probe:Ping(1) end)
        fails("Instantiate: argument 1: expected Engine.NamedObject, got a destroyed object", Engine.Instantiate, probe)

        local other = Engine.SceneObject("other")
        other.transform.parent = Engine.SceneObject("parent").transform
        other.transform.parent = probe
        assert(other.transform.parent == nil and not Engine.IsAlive(probe))
        Engine.Destroy(probe)
    )");
}

TEST_F(Components, PauseFocusAndQuitReachTheAwakeComponentsOfActiveObjects) {
    const Ref<Probe> active = AddProbe("active");
    const Ref<Probe> asleep = AddProbe("asleep");
    // This probe was awake before its object was switched off; the one on the dormant object never
    // wakes. The difference shows when the program quits.
    asleep->sceneObject().SetActive(false);
    SceneObject& dormant = SceneObject::Create("dormant");
    dormant.SetActive(false);
    dormant.AddComponent<Probe>();
    SceneObject& kept = SceneObject::Create("kept");
    kept.KeepAcrossScenes();
    const Ref<Probe> keptProbe = kept.AddComponent<Probe>();
    // Drops the entries from the setup, so that the lists below begin with the pause.
    TakeJournal();

    Frame::Pause(true);
    Frame::Focus(true);
    EXPECT_THAT(TakeJournal(), ElementsAre("active OnApplicationPause true", "kept OnApplicationPause true",
                                           "active OnApplicationFocus true", "kept OnApplicationFocus true"));
    Frame::Quit();
    // After OnApplicationQuit the objects are destroyed, the kept one last. asleep gets OnDestroy
    // without OnDisable, having been disabled earlier, and dormant gets nothing because it never
    // woke.
    EXPECT_THAT(TakeJournal(), ElementsAre("active OnApplicationQuit", "kept OnApplicationQuit", "asleep OnDestroy",
                                           "active OnDisable", "active OnDestroy", "kept OnDisable", "kept OnDestroy"));
    EXPECT_FALSE(active || asleep || keptProbe);
}

TEST_F(Components, AnExceptionEndsOnlyTheCallbackThatItLeaves) {
    Probe& a = AddProbe("a");
    Probe& b = AddProbe("b");
    // Set after Awake and OnEnable have run, so the first error comes from Start.
    a.hook = [](const std::string& callback) {
        if (callback != "OnDestroy") throw Error("{} failed", callback);
    };
    TakeJournal();
    StepFrame();
    // a stays until the end of the coming frame and so fails through another round of updates.
    Destroy(a.sceneObject());
    b.SetEnabled(false);
    StepFrame();
    EXPECT_THAT(TakeJournal(), ElementsAre("a Start", "b Start", "a FixedUpdate", "b FixedUpdate", "a Update",
                                           "b Update", "a LateUpdate", "b LateUpdate", "b OnDisable", "a FixedUpdate",
                                           "a Update", "a LateUpdate", "a OnDisable", "a OnDestroy"));
    // Four errors from the first frame, then three updates and OnDisable from the second. The
    // failure in OnDisable does not keep OnDestroy from running, and b misses none of its
    // callbacks.
    EXPECT_THAT(Testing::TakeErrors(),
                ElementsAre("Start failed", "FixedUpdate failed", "Update failed", "LateUpdate failed",
                            "FixedUpdate failed", "Update failed", "LateUpdate failed", "OnDisable failed"));
}

}  // namespace
