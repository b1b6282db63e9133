/*
 * Steps an Animator through frames of known length and reads the outcome from transforms, a
 * graphic's colour and the messages that a Listener has noted. Clips and controllers are built in
 * code and joined to a small scene by Hero, or read from JSON for the splash. Play shows the first
 * keys of a state at once, whereas triggers, events and the passing of time need a stepped frame.
 * The expected values therefore follow from the sum of the steps taken since a state was entered.
 */
#include "Listener.h"
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/assets/SavedObjects.h"
#include "engine/ui/Graphic.h"
#include "engine/world/SceneObject.h"
#include "support/LuaTest.h"

using namespace Engine;
using AnimationTesting::Listener;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

namespace {

// An eighth of a second is exact in binary, so steps add up to the key and event times without
// rounding. A step that should land exactly on an event does so.
constexpr double Frame = 0.125;

PropertyTrack Track(std::string path, std::string property, std::vector<Key<Value>> keys) {
    return {std::move(path), "", std::move(property), Keys<Value>(std::move(keys))};
}

Ref<AnimationClip> Clip(std::vector<PropertyTrack> tracks, std::vector<AnimationEvent> events = {}) {
    const Ref<AnimationClip> clip = New<AnimationClip>();
    clip->tracks = std::move(tracks);
    clip->events = std::move(events);
    return clip;
}

/// A hero with a body below it. The body walks 8 to the right in a second while the hero grows from 1 to 3 high.
struct Hero {
    // The states go in before the controller is handed over, because the animator already stands
    // in its default state when this constructor returns. Tests that name no default start in the
    // first state of their list.
    explicit Hero(std::vector<AnimatorState> states, std::string defaultState = "") {
        controller->states = std::move(states);
        controller->defaultState = std::move(defaultState);
        animator.SetController(controller.Get());
    }

    // At time t the body stands at x = 8t and the hero is 1 + 2t high, so after 0.125 s they are
    // at 1 and 1.25.
    static Ref<AnimationClip> Walk(std::vector<AnimationEvent> events = {}) {
        return Clip({Track("Body", "localPosition", {{0, ToValue(Vector3(0))}, {1, ToValue(Vector3(8, 0, 0))}}),
                     Track("", "localScale.y", {{0, 1}, {1, 3}})},
                    std::move(events));
    }

    float bodyX() const { return body.transform().localPosition().x; }
    float height() const { return object.transform().localScale().y; }

    // The members are initialized in the order in which they stand: the body needs the transform
    // of the object above it, and the components are added to that object. The references own
    // nothing, and a Hero that goes out of scope destroys none of its scene objects.
    Ref<AnimatorController> controller = New<AnimatorController>();
    SceneObject& object = SceneObject::Create("Hero");
    SceneObject& body = SceneObject::Create("Body", &object.transform());
    Listener& listener = object.AddComponent<Listener>();
    Animator& animator = object.AddComponent<Animator>();
};

TEST(Animator, PlaysAClipOnTheTransformsAndSendsItsEventsAtTheirTimes) {
    Hero hero({{"Walk", Hero::Walk({{0.25f, "OnStep"}, {0.5f, "OnStep"}, {0.75f, "OnLand"}})}});
    // The default state shows its first keys as soon as it is entered.
    EXPECT_EQ(hero.animator.stateName(), "Walk");
    EXPECT_FLOAT_EQ(hero.height(), 1);

    Testing::StepFrames(1, Frame);
    EXPECT_FLOAT_EQ(hero.bodyX(), 1);
    EXPECT_FLOAT_EQ(hero.height(), 1.25f);
    EXPECT_THAT(hero.listener.heard, IsEmpty());

    // One long frame passes three events, and sends them in their order.
    Testing::StepFrames(1, 6 * Frame);
    EXPECT_FLOAT_EQ(hero.bodyX(), 7);
    // Each message bears the time of the frame that sent it, 0.125 + 0.75 = 0.875, and not the
    // event's own time in the clip.
    EXPECT_THAT(hero.listener.heard, ElementsAre("OnStep@0.875", "OnStep@0.875", "OnLand@0.875"));

    // These steps lead to 1.25, past the end of a clip that does not loop. The last keys are held,
    // the normalized time stops at 1 and no event is sent again.
    Testing::StepFrames(3, Frame);
    EXPECT_FLOAT_EQ(hero.bodyX(), 8);
    EXPECT_FLOAT_EQ(hero.animator.normalizedTime(), 1);
    EXPECT_EQ(hero.listener.heard.size(), 3u);
}

TEST(Animator, ALoopSendsItsEventsInEveryLap) {
    Hero hero({{.name = "Walk", .clip = Hero::Walk({{0, "OnStep"}, {0.5f, "OnLand"}}), .loop = true}});
    Testing::StepFrames(4, 2 * Frame);
    // The event at 0 is not sent on entry but by the first step, at 0.25. A step that lands
    // exactly on 0.5 includes the event there, and the one that lands on 1 already sends the event
    // at 0 of the next lap.
    EXPECT_THAT(hero.listener.heard, ElementsAre("OnStep@0.25", "OnLand@0.5", "OnStep@1"));
    Testing::StepFrames(1, Frame);
    EXPECT_FLOAT_EQ(hero.bodyX(), 1);
    // The normalized time counts whole laps as well: 1.125 is one lap and an eighth, while the
    // pose uses the eighth alone.
    EXPECT_FLOAT_EQ(hero.animator.normalizedTime(), 1.125f);
    // The end of a later lap shows the clip's end too.
    Testing::StepFrames(7, Frame);
    EXPECT_FLOAT_EQ(hero.bodyX(), 8);
}

TEST(Animator, GoesFromStateToState) {
    const Ref<AnimationClip> jump = Clip({Track("", "localScale.y", {{0, 2}, {0.5f, 4}})});
    Hero hero({{.name = "Idle", .loop = true},
               {.name = "Jump", .clip = jump, .next = "Idle"},
               {.name = "Walk", .clip = Hero::Walk(), .speed = 2, .loop = true, .trigger = "walk"}},
              "Idle");
    EXPECT_EQ(hero.animator.stateName(), "Idle");
    // A state without a clip has no length, and its time is no fraction of one.
    Testing::StepFrames(1, Frame);
    EXPECT_FLOAT_EQ(hero.animator.normalizedTime(), 0);

    hero.animator.Play("Jump");
    EXPECT_FLOAT_EQ(hero.height(), 2);
    Testing::StepFrames(2, Frame);
    EXPECT_EQ(hero.animator.stateName(), "Jump");
    // Two frames are 0.25 s, half of the jump's 0.5 s, so the height is halfway between 2 and 4.
    EXPECT_FLOAT_EQ(hero.animator.normalizedTime(), 0.5f);
    EXPECT_FLOAT_EQ(hero.height(), 3);
    // The frame that ends the jump shows its last keys and enters the state that follows.
    Testing::StepFrames(2, Frame);
    EXPECT_EQ(hero.animator.stateName(), "Idle");
    EXPECT_FLOAT_EQ(hero.height(), 4);

    // A trigger leads to its state in the next animation phase, which plays it at the state's own speed.
    hero.animator.SetTrigger("walk");
    EXPECT_EQ(hero.animator.stateName(), "Idle");
    Testing::StepFrames(1, Frame);
    EXPECT_EQ(hero.animator.stateName(), "Walk");
    // The step that follows the trigger also plays the new state: 0.125 s at speed 2 is 0.25 s of
    // the clip, and 8 * 0.25 = 2.
    EXPECT_FLOAT_EQ(hero.bodyX(), 2);

    hero.animator.speed = 0;
    Testing::StepFrames(2, Frame);
    EXPECT_FLOAT_EQ(hero.bodyX(), 2);
    hero.animator.speed = 1;

    // The start is given as a fraction of the clip and not in seconds: 0.5 means 0.25 s into the
    // jump, which gives a height of 3. The layer -1 is accepted here, while layer 2 below is
    // refused.
    hero.animator.Play(Animator::StringToHash("Jump"), -1, 0.5f);
    EXPECT_EQ(hero.animator.stateName(), "Jump");
    EXPECT_FLOAT_EQ(hero.height(), 3);

    // A request that cannot be met is a warning and leaves the current state playing.
    hero.animator.Play("Fly");
    hero.animator.Play("Idle", 2, 0);
    EXPECT_THAT(Testing::TakeLog(LogType::Warning),
                ElementsAre(HasSubstr("no state \"Fly\""), HasSubstr("no layer 2")));
    EXPECT_EQ(hero.animator.stateName(), "Jump");

    // Enabled again, it starts over in the default state.
    hero.animator.SetEnabled(false);
    hero.animator.SetEnabled(true);
    EXPECT_EQ(hero.animator.stateName(), "Idle");
}

TEST(Animator, AMessageThatLeavesTheStateEndsItsEvents) {
    Hero hero({{"Walk", Hero::Walk({{0.25f, "OnStep"}, {0.5f, "OnLand"}})}, {"Rest"}});
    // The hook calls Play from within the sending of events. The step to 0.75 passes both events,
    // but once the first handler has left Walk, OnLand is dropped.
    hero.listener.hook = [&](const std::string&) { hero.animator.Play("Rest"); };
    Testing::StepFrames(1, 6 * Frame);
    EXPECT_THAT(hero.listener.heard, ElementsAre("OnStep@0.75"));
    EXPECT_EQ(hero.animator.stateName(), "Rest");
}

TEST(Animator, NamesWhatItCannotAnimateAndPlaysTheRest) {
    Hero hero({{"Walk", Clip({Track("Tail", "localPosition", {{0, ToValue(Vector3(1))}}),
                              Track("", "localScale", {{0, "tall"}}), Track("", "localScale.y", {{0, 1}, {1, 2}})},
                             {{0.5f, "OnWave"}})}});
    // The two broken tracks are reported on entering the state, before any frame is stepped. The
    // third track and the event stay in play.
    EXPECT_THAT(Testing::TakeErrors(), ElementsAre(HasSubstr("there is no object at \"Tail\""),
                                                   HasSubstr("expected Engine.Vector3, got string")));
    Testing::StepFrames(4, Frame);
    EXPECT_FLOAT_EQ(hero.height(), 1.5f);
    // Listener has no method of this name, so the event finds no receiver when the clip reaches
    // 0.5.
    EXPECT_THAT(Testing::TakeErrors(),
                ElementsAre(HasSubstr("Nothing on \"Hero\" receives the animation event \"OnWave\"")));
}

/// The splash of the first scene, as content describes it: a logo that fades in and grows into place, a message when
/// it is done, and a state to stay in after it.
constexpr std::string_view SplashClip = R"({"type": "Engine.AnimationClip",
    "tracks": [
        {"path": "Logo", "property": "localScale", "keys": [[0, [0.5, 0.5, 1], "Out"], [2, [1, 1, 1]]]},
        {"path": "Logo", "property": "localPosition.y", "keys": [[0, -20], [2, 0]]},
        {"path": "Logo", "component": "Engine.Graphic", "property": "color.a", "keys": [[0, 0], [0.5, 1]]}],
    "events": [{"time": 2.5, "message": "OnSplashEnd"}]})";
constexpr std::string_view LaunchController = R"({"type": "Engine.AnimatorController", "defaultState": "Hidden",
    "states": [{"name": "Hidden"}, {"name": "Splash", "clip": {"asset": "Splash"}, "next": "Shown"},
               {"name": "Shown", "loop": true}]})";

TEST(Animator, PlaysTheLaunchersSplashFromContent) {
    const Ref<Asset> clip = ReadSavedFile(SplashClip, "launch/Splash.json", {}).asset;
    // The controller's reference to its clip is answered by this function, which checks the name
    // and the type and gives null for anything else. The clip has to be read first, as the
    // function hands it out.
    const Ref<Asset> controller =
        ReadSavedFile(LaunchController, "launch/Launch.json", [&](const AssetAddress& address) -> Ref<NamedObject> {
            return address.name == "Splash" && address.type == &TypeOf<AnimationClip>() ? clip : nullptr;
        }).asset;
    ASSERT_TRUE(controller.As<AnimatorController>());

    SceneObject& launch = SceneObject::Create("Launch");
    const Transform& logo = SceneObject::Create("Logo", &launch.transform()).transform();
    const Graphic& picture = logo.sceneObject().AddComponent<Graphic>();
    const Listener& listener = launch.AddComponent<Listener>();
    Animator& animator =
        launch.AddComponent<Animator>([&](Animator& self) { self.SetController(controller.As<AnimatorController>()); });
    Testing::StepFrames(1, Frame);
    EXPECT_EQ(animator.stateName(), "Hidden");

    animator.Play("Splash");
    EXPECT_EQ(logo.localScale(), Vector3(0.5f, 0.5f, 1));
    EXPECT_FLOAT_EQ(logo.localPosition().y, -20);
    EXPECT_EQ(picture.color(), Color::white().WithAlpha(0));
    Testing::StepFrames(8, Frame);
    // Four quarters of the way would be 1, and the clip is at 1 s of 2. A straight blend would
    // give 0.75, but the "Out" easing has already covered three quarters of the way from 0.5 to 1.
    // The position has no easing and is at its exact middle.
    EXPECT_FLOAT_EQ(logo.localScale().x, 0.875f);
    EXPECT_FLOAT_EQ(logo.localPosition().y, -10);
    EXPECT_EQ(picture.color(), Color::white());
    // This leads to 2.375 s, past the last key at 2 but short of the event at 2.5. The state must
    // last until its last event, or Shown would be entered before the message is sent.
    Testing::StepFrames(11, Frame);
    EXPECT_THAT(listener.heard, IsEmpty());
    EXPECT_EQ(logo.localScale(), Vector3(1));
    Testing::StepFrames(1, Frame);
    // Splash was entered after one frame, so its 2.5 s end at 0.125 + 2.5 = 2.625 on the clock.
    EXPECT_THAT(listener.heard, ElementsAre("OnSplashEnd@2.625"));
    EXPECT_EQ(animator.stateName(), "Shown");
}

class AnimatorFromLua : public Testing::LuaTest {};

TEST_F(AnimatorFromLua, PlaysStatesByName) {
    // The hero is made in C++ first, as the script looks it up by name. Half of the one-second
    // walk puts the body at 4 without a step, and Rest is still the current state after one.
    Hero hero({{"Walk", Hero::Walk()}, {"Rest"}});
    Run(R"(
        local animator = Engine.SceneObject.Find("Hero"):GetComponent(Engine.Animator)
        same(animator.stateName, "Walk")
        animator:Play("Walk", -1, 0.5)
        same(Engine.SceneObject.Find("Hero/Body").transform.localPosition.x, 4)
        animator:Play("Rest")
        same(animator.stateName, "Rest")
        animator.speed = 0.5
        step()
        same(animator.stateName, "Rest")
    )");
}

}  // namespace
