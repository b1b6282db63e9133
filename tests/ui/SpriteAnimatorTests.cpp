/*
 * Checks how a SpriteAnimator steps an Image through the sprites of named states that a
 * SpriteAnimatorController holds. The fixture builds a controller with four states, and Animator
 * adds an animator that takes the controller up as it wakes, so the controller has to be set
 * first. Tests then play a state, let frames of a set length pass and compare sprite names or
 * indices. Several animators may share a controller, which counts them and empties itself when the
 * last one goes. The final test drives an animator from a Lua script.
 */
#include <limits>

#include "engine/base/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/world/SceneObject.h"
#include "support/LuaTest.h"
#include "ui/SpriteAnimator.h"

namespace {

using namespace XFramework::UI::SpriteAnimations;
using Engine::Ref;

// Sprites are named by prefix and number, so that a name such as "walk2" tells both the animation
// and the index on show.
Ref<SpriteAnimation> Animation(const std::string& prefix, int count, bool loop) {
    auto animation = Engine::New<SpriteAnimation>();
    animation->m_Loop = loop;
    for (int i = 0; i < count; ++i) {
        auto sprite = Engine::New<Engine::Sprite>(Engine::New<Engine::Texture>(2, 2));
        sprite->SetName(prefix + std::to_string(i));
        animation->m_Sprites.push_back(sprite);
    }
    return animation;
}

// speed is the time in seconds that a sprite stays. Without a transition, a state that does not
// loop ends on its last sprite.
SpriteAnimationState State(std::string name, Ref<SpriteAnimation> animation, float speed, std::string transition = {}) {
    SpriteAnimationState state;
    state.m_StateName = std::move(name);
    state.m_Speed = speed;
    state.m_Animation = std::move(animation);
    state.m_TransitionState = std::move(transition);
    return state;
}

/// A controller with a looping Walk (4 sprites at 0.1 s, the default), a Jump that goes on to Idle, a Die that ends,
/// and an Idle; and an animator on an image that plays it.
class SpriteAnimatorTest : public Testing::LuaTest {
protected:
    SpriteAnimatorTest() : canvas(Engine::SceneObject::Create("Canvas")) {
        canvas.AddComponent<Engine::Canvas>();
        // Tests rely on this order: index 1 is Walk, the default, and 3 is Die, the last, so 4 is
        // out of range.
        controller->m_States = {
            State("Idle", Animation("idle", 2, true), 0.5f), State("Walk", Animation("walk", 4, true), 0.1f),
            State("Jump", Animation("jump", 3, false), 0.1f, "Idle"), State("Die", Animation("die", 3, false), 0.1f)};
        controller->m_States[1].m_Default = true;
    }

    // Each call makes a new object and points image at its Image, so Shown reads the animator made
    // last.
    SpriteAnimator& Animator(bool playOnStart = true) {
        Engine::SceneObject& object = Engine::SceneObject::Create("hero", &canvas.transform());
        // Inactive until the controller is set, which the animator takes up when it wakes.
        object.SetActive(false);
        image = &object.AddComponent<Engine::Image>();
        SpriteAnimator& animator = object.AddComponent<SpriteAnimator>();
        animator.m_Controller = controller;
        animator.SetPlayOnStart(playOnStart);
        object.SetActive(true);
        return animator;
    }

    /// The names of the sprites shown after each of `frames` frames of 0.1 s.
    std::vector<std::string> Shown(int frames) {
        std::vector<std::string> names;
        for (int i = 0; i < frames; ++i) {
            Testing::StepFrames(1, 0.1);
            names.push_back(image->overrideSprite() ? image->overrideSprite()->name() : "-");
        }
        return names;
    }

    Engine::SceneObject& canvas;
    Ref<SpriteAnimatorController> controller = Engine::New<SpriteAnimatorController>();
    Engine::Image* image = nullptr;
};

TEST_F(SpriteAnimatorTest, ALoopingStateChangesSpriteEveryIntervalFromTheFirstStep) {
    SpriteAnimator& animator = Animator(false);
    EXPECT_EQ(animator.currentState()->m_StateName, "Walk");
    animator.Play("Walk");
    EXPECT_EQ(image->overrideSprite()->name(), "walk0");
    // Play shows walk0 itself, and the first frame already moves on instead of waiting out an
    // interval. After the fourth sprite, index 3 goes back to 0.
    EXPECT_THAT(Shown(6), testing::ElementsAre("walk1", "walk2", "walk3", "walk0", "walk1", "walk2"));
}

TEST_F(SpriteAnimatorTest, ANonLoopingStateGoesOnToItsTransitionOrEndsOnItsLastSpriteAndReportsOnce) {
    SpriteAnimator& animator = Animator(false);
    std::vector<std::string> completed;
    animator.onComplete().AddListener(
        [&](const SpriteAnimationState& state) { completed.push_back(state.m_StateName); });
    animator.Play("Jump");
    // Idle starts from its first sprite, and its first step moves on at once.
    EXPECT_THAT(Shown(4), testing::ElementsAre("jump1", "jump2", "idle0", "idle1"));
    EXPECT_EQ(animator.currentState()->m_StateName, "Idle");
    EXPECT_TRUE(animator.isPlaying());
    // Going on to a transition is no completion: Jump has ended, but onComplete stays silent. Die
    // has no transition and reports once, although more frames pass on its last sprite.
    EXPECT_TRUE(completed.empty());

    animator.Play("Die");
    EXPECT_THAT(Shown(5), testing::ElementsAre("die1", "die2", "die2", "die2", "die2"));
    EXPECT_FALSE(animator.isPlaying());
    EXPECT_EQ(animator.index(), 2);
    EXPECT_THAT(completed, testing::ElementsAre("Die"));
}

TEST_F(SpriteAnimatorTest, AnUnknownStateIsLoggedAndChangesNothing) {
    SpriteAnimator& animator = Animator();
    Testing::StepFrames(2, 0.1);
    animator.Play("Fly");
    EXPECT_THAT(Testing::TakeErrors(), testing::ElementsAre("sprite animation state not found, name=Fly"));
    EXPECT_EQ(animator.currentState()->m_StateName, "Walk");
    EXPECT_TRUE(animator.isPlaying());
    // Two frames took Walk from 0 to 2, and the failed Play neither stops nor rewinds it.
    EXPECT_EQ(animator.index(), 2);
}

TEST_F(SpriteAnimatorTest, AnOverriddenSpeedHoldsForEveryStateAndTimeScaleZeroHoldsTheSprite) {
    SpriteAnimator& animator = Animator(false);
    animator.SetOverrideSpeed(true);
    animator.SetSpeed(0.05f);
    // Play must not put Idle's own 0.5 in place of the speed set before it. From idle0 the three
    // frames show idle1, idle0 and idle1.
    animator.Play("Idle");
    // Frames of 0.05 s: one sprite each, although Idle's own speed is 0.5.
    for (int i = 0; i < 3; ++i) Testing::StepFrames(1, 0.05);
    EXPECT_EQ(image->overrideSprite()->name(), "idle1");
    EXPECT_FLOAT_EQ(animator.speed(), 0.05f);

    Engine::Time::SetTimeScale(0);
    const int index = animator.index();
    Testing::StepFrames(10, 0.05);
    EXPECT_EQ(animator.index(), index);
    // The time scale is global, so it is set back for the tests that follow.
    Engine::Time::SetTimeScale(1);
}

TEST_F(SpriteAnimatorTest, WithNothingToStepThroughPlayingStops) {
    SpriteAnimator& animator = Animator(false);
    // The cases run in this order on one controller, and their changes stay. Clear is called
    // through m_Animation, so it has to come before the case that sets that to null.
    const struct {
        const char* what;
        Engine::Delegate<void()> arrange;
    } cases[] = {
        {"speed 0", [&] { controller->m_States[1].m_Speed = 0; }},
        {"no sprites", [&] { controller->m_States[1].m_Animation->Clear(); }},
        {"no animation", [&] { controller->m_States[1].m_Animation = nullptr; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        c.arrange();
        animator.Play("Walk");
        Testing::StepFrames(1, 0.1);
        EXPECT_FALSE(animator.isPlaying());
    }
}

TEST_F(SpriteAnimatorTest, TheDefaultStateIsMarkedAloneAndAnIndexOutsideTheStatesPicksTheFirst) {
    controller->SetAsDefaultState("Die");
    EXPECT_THAT(Testing::TakeLog(Engine::LogType::Log), testing::Contains("SetAsDefaultState  :Die"));
    EXPECT_EQ(controller->GetDefaultState()->m_StateName, "Die");
    EXPECT_FALSE(controller->m_States[1].m_Default);
    // With four states, 7 is outside and the first, Idle, is taken; its mark replaces that of Die,
    // so one default remains.
    controller->SetAsDefaultState(7);
    EXPECT_EQ(controller->GetDefaultState()->m_StateName, "Idle");
    EXPECT_EQ(std::count_if(controller->m_States.begin(), controller->m_States.end(),
                            [](const SpriteAnimationState& s) { return s.m_Default; }),
              1);
    // Both numbers are one past the last: there are four states, and Idle has two sprites.
    EXPECT_THROW(controller->GetState(4), std::out_of_range);
    EXPECT_THROW(controller->m_States[0].m_Animation->GetSprite(2), std::out_of_range);
}

TEST_F(SpriteAnimatorTest, TheLastAnimatorToGoEmptiesTheController) {
    SpriteAnimator& first = Animator();
    SpriteAnimator& second = Animator();
    EXPECT_EQ(controller->refCount, 2);
    // One that a script gives the controller after it woke took no reference, and gives none back.
    Engine::SceneObject& late = Engine::SceneObject::Create("late", &canvas.transform());
    late.AddComponent<Engine::Image>();
    late.AddComponent<SpriteAnimator>().m_Controller = controller;
    Engine::Destroy(late);
    Testing::StepFrames();
    EXPECT_EQ(controller->refCount, 2);

    // Keeps the animation alive after the controller lets go of its states, so that its sprite
    // count can still be read at the end.
    const Ref<SpriteAnimation> walk = controller->m_States[1].m_Animation;
    Engine::Destroy(first.sceneObject());
    Testing::StepFrames();
    EXPECT_EQ(controller->refCount, 1);
    EXPECT_EQ(walk->spriteCount(), 4);
    Engine::Destroy(second.sceneObject());
    Testing::StepFrames();
    EXPECT_EQ(controller->refCount, 0);
    EXPECT_EQ(walk->spriteCount(), 0);
    EXPECT_TRUE(controller->m_States.empty());
}

TEST_F(SpriteAnimatorTest, CountsAndIndicesAtTheEndOfTheIntegersDoNotWrapRound) {
    SpriteAnimator& animator = Animator(false);
    // A count that would wrap round to below zero would let go of sprites that animators still show.
    controller->RefChanged(std::numeric_limits<int>::max());
    // The animator already holds one reference, so adding the largest int would overflow; the
    // count stops at that value instead and the states stay.
    EXPECT_EQ(controller->refCount, std::numeric_limits<int>::max());
    EXPECT_EQ(controller->m_States.size(), 4u);

    animator.Play("Walk");
    // One step on from the largest int does not fit a signed int, so the next index cannot be
    // found by simply adding 1.
    animator.SetIndex(std::numeric_limits<int>::max());
    EXPECT_THAT(Shown(2), testing::ElementsAre("walk0", "walk1")) << "past the end, a looping state starts again";
}

TEST_F(SpriteAnimatorTest, ScriptsDriveTheAnimator) {
    SpriteAnimator& animator = Animator(false);
    Set("animator", &animator);
    // Sprites and states are numbered from 0 here, not from 1 as Lua tables are, so
    // walk.animation[3] is the last of four. An unknown name gives nil, while index 4 raises an
    // error, which pcall turns into false. Pause holds index 2 over two frames and Resume goes on
    // from there; ResetToEnd stops at 3, and Reset leaves an index of 1 as it is. Reading the
    // controller from Lua adds nothing to refCount, which stays 1.
    Run(R"(
        local a = animator
        same(a.playOnStart, false)
        a:Play("Walk")
        same(a.isPlaying, true)
        step(2, 0.1)
        same(a.index, 2)
        same(a.currentState.m_StateName, "Walk")
        local walk = a.currentState
        same({walk.stateName, walk.isDefault, walk.speed, walk.spriteCount, walk.loop}, {"Walk", true, 0.1, 4, true})
        same({walk.animation.spriteCount, walk.animation.loop}, {4, true})
        same({walk.animation[3].name, walk.animation["walk1"].name, walk:GetSprite(2).name}, {"walk3", "walk1", "walk2"})
        same(walk:GetSprite("fly"), nil)
        same(pcall(function() return walk.animation[4] end), false)
        local controller = a.m_Controller
        same(controller:GetState("Jump").transitionState, "Idle")
        same(controller:GetState(3).stateName, "Die")
        same(controller:GetState("Fly"), nil)
        same(controller:GetDefaultState().stateName, "Walk")
        same(controller.refCount, 1)
        same(a.image.overrideSprite.name, "walk2")
        a:Pause()
        step(2, 0.1)
        same(a.index, 2)
        a:Resume()
        step(1, 0.1)
        same(a.index, 3)
        a:ResetToEnd()
        same({a.index, a.isPlaying}, {3, false})
        a:ResetToBegin()
        same(a.image.overrideSprite.name, "walk0")
        a.index = 1
        a:Reset()
        same(a.index, 1)
        local done = {}
        a.onComplete:AddListener(function(state) done[#done + 1] = state.m_StateName end)
        a.speed = 0.1
        a.overrideSpeed = true
        a:Play("Die")
        step(3, 0.1)
        same(done, {"Die"})
        same(XFramework.UI.SpriteAnimations.SpriteAnimator ~= nil, true)
    )");
}

}  // namespace
