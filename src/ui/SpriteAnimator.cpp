/*
 * Steps an image through a list of sprites, one state of a controller at a time. An animator
 * copies the controller's default state when it wakes, or a named one when asked to play it, and
 * from then on works from that copy. Update adds up scaled time, moves the index when a step is
 * due and leaves the end of the list to WrapAround, which loops, goes on to another state or stops
 * and raises the completion event. Animators also count themselves in and out of the controller,
 * which empties its animations and its state list once the count falls to zero.
 */
#include "ui/SpriteAnimator.h"

#include <algorithm>
#include <stdexcept>

#include "content/AssetBundleManager.h"
#include "engine/base/Log.h"
#include "engine/base/Math.h"
#include "engine/base/Time.h"
#include "engine/meta/TypeBuilder.h"
#include "engine/ui/Image.h"
#include "engine/world/SceneObject.h"

namespace XFramework::UI::SpriteAnimations {

namespace {

/// Scripts get states as copies; a state that is not there is nil.
std::optional<SpriteAnimationState> Copy(const SpriteAnimationState* state) {
    return state ? std::optional(*state) : std::nullopt;
}

}  // namespace

void SpriteAnimation::Describe(Engine::TypeBuilder<SpriteAnimation>& type) {
    using Self = SpriteAnimation;
    type.Saved("m_Loop", &Self::m_Loop)
        .Saved("m_Sprites", &Self::m_Sprites)
        .Property("sprites", &Self::sprites, &Self::SetSprites)
        .Property("loop", &Self::loop, &Self::SetLoop)
        .Property("spriteCount", &Self::spriteCount)
        .Method("GetSprite", Engine::Overload<int>(&Self::GetSprite))
        .Method("GetSprite", Engine::Overload<const std::string&>(&Self::GetSprite))
        .Method("Clear", &Self::Clear)
        .Indexer([](const Self& self, const Engine::Value& key) -> Engine::Sprite* {
            // An unknown name gives null, while a position outside the list throws.
            if (key.kind() == Engine::Value::Kind::String) return self[key.string()];
            // With 3 sprites, key 4294967296 is clamped to 3 and throws in GetSprite; a bare cast
            // to int would turn it into 0 and return the first sprite.
            if (const std::optional<int64_t> index = key.AsWhole()) {
                // Narrowed so that a far position stays outside the list, where it throws.
                return self[static_cast<int>(std::clamp<int64_t>(*index, -1, self.spriteCount()))];
            }
            throw std::invalid_argument("a sprite animation is indexed by a position or a sprite's name");
        });
}

Engine::Sprite* SpriteAnimation::GetSprite(int index) const {
    // An empty list throws for every index, so callers that may have no sprites check spriteCount
    // first.
    if (index < 0 || index >= spriteCount()) throw std::out_of_range("the animation has no sprite at that index");
    return m_Sprites[static_cast<size_t>(index)].Get();
}

Engine::Sprite* SpriteAnimation::GetSprite(const std::string& spriteName) const {
    for (const Engine::Ref<Engine::Sprite>& sprite : m_Sprites) {
        // An entry may hold no sprite, so the reference is tested before its name is read.
        if (sprite && sprite->name() == spriteName) return sprite.Get();
    }
    return nullptr;
}

void SpriteAnimationState::Describe(Engine::TypeBuilder<SpriteAnimationState>& type) {
    using Self = SpriteAnimationState;
    type.Saved("m_StateName", &Self::m_StateName)
        .Saved("m_Default", &Self::m_Default)
        .Saved("m_Speed", &Self::m_Speed)
        .Saved("m_Animation", &Self::m_Animation)
        .Saved("m_TransitionState", &Self::m_TransitionState)
        .Property("stateName", &Self::stateName, &Self::SetStateName)
        .Property("isDefault", &Self::isDefault, &Self::SetDefault)
        .Property("speed", &Self::speed)
        .Property("animation", &Self::animation)
        .Property("transitionState", &Self::transitionState)
        .Property("spriteCount", &Self::spriteCount)
        .Property("loop", &Self::loop)
        .Method("GetSprite", Engine::Overload<int>(&Self::GetSprite))
        .Method("GetSprite", Engine::Overload<const std::string&>(&Self::GetSprite))
        .Method("Clear", &Self::Clear);
}

// ---- SpriteAnimatorController

void SpriteAnimatorController::Describe(Engine::TypeBuilder<SpriteAnimatorController>& type) {
    using Self = SpriteAnimatorController;
    // Both GetState lambdas return by value. The one taking an index does so because a lambda
    // without a declared return type drops the reference, so a script that changes the result
    // leaves the controller's list alone.
    type.Saved("m_States", &Self::m_States)
        .Field("refCount", &Self::refCount)
        .Method("GetState", [](const Self& self, const std::string& name) { return Copy(self.GetState(name)); })
        .Method("GetState", [](const Self& self, int index) { return self.GetState(index); })
        .Method("GetDefaultState", [](const Self& self) { return Copy(self.GetDefaultState()); })
        .Method("SetAsDefaultState", Engine::Overload<const std::string&>(&Self::SetAsDefaultState))
        .Method("SetAsDefaultState", Engine::Overload<int>(&Self::SetAsDefaultState))
        .Method("RefChanged", &Self::RefChanged);
}

const SpriteAnimationState* SpriteAnimatorController::GetState(const std::string& stateName) const {
    for (const SpriteAnimationState& state : m_States) {
        // The pointer leads into m_States and holds only until that list changes, for instance
        // when RefChanged clears it. Callers that keep a state copy it.
        if (state.m_StateName == stateName) return &state;
    }
    return nullptr;
}

const SpriteAnimationState& SpriteAnimatorController::GetState(int index) const {
    if (index < 0 || static_cast<size_t>(index) >= m_States.size()) {
        throw std::out_of_range("the controller has no state at that index");
    }
    return m_States[static_cast<size_t>(index)];
}

const SpriteAnimationState* SpriteAnimatorController::GetDefaultState() const {
    for (const SpriteAnimationState& state : m_States) {
        if (state.m_Default) return &state;
    }
    // Null comes back only for an empty list, where front() would be undefined.
    return m_States.empty() ? nullptr : &m_States.front();
}

void SpriteAnimatorController::SetAsDefaultState(const std::string& stateName) {
    Engine::Log::Info("SetAsDefaultState  :" + stateName);
    const SpriteAnimationState* chosen = GetState(stateName);
    // Addresses are compared, not names, so of two states with the same name only the first is
    // marked. An unknown name leaves chosen null and clears every mark, after which
    // GetDefaultState falls back to the first state.
    for (SpriteAnimationState& state : m_States) state.m_Default = &state == chosen;
}

void SpriteAnimatorController::SetAsDefaultState(int index) {
    const bool inside = index >= 0 && static_cast<size_t>(index) < m_States.size();
    // An index outside the list marks the first state: with 3 states, 7 and -1 both choose state
    // 0. An empty list is left as it is.
    for (size_t i = 0; i < m_States.size(); ++i) m_States[i].m_Default = i == (inside ? static_cast<size_t>(index) : 0);
}

void SpriteAnimatorController::RefChanged(int delta) {
    // In the editors' simulation of bundles the sprites belong to the editor.
    if (AssetBundles::AssetBundleManager::SimulateAssetBundleInEditor()) return;
    // With two animators the count runs 1, 2, 1, 0, and only the last change gets past the check
    // below.
    refCount = Engine::SaturatingAdd(refCount, delta);
    if (refCount > 0) return;
    // Must run before the list is cleared, since the animations are reached through the states. It
    // empties the animation objects themselves, so an animator still holding a copy of a state
    // finds no sprites and stops in Update.
    for (SpriteAnimationState& state : m_States) state.Clear();
    m_States.clear();
}

// ---- SpriteAnimator

void SpriteAnimator::Describe(Engine::TypeBuilder<SpriteAnimator>& type) {
    using Self = SpriteAnimator;
    type.Saved("m_Controller", &Self::m_Controller)
        .Saved("m_OverrideSpeed", &Self::m_OverrideSpeed)
        .Saved("m_Speed", &Self::m_Speed)
        .Saved("m_PlayOnStart", &Self::m_PlayOnStart)
        .Method("Play", Engine::Overload<>(&Self::Play))
        .Method("Play", Engine::Overload<const std::string&>(&Self::Play))
        .Method("Pause", &Self::Pause)
        .Method("Stop", &Self::Stop)
        .Method("Resume", &Self::Resume)
        .Method("Reset", &Self::Reset)
        .Method("ResetToBegin", &Self::ResetToBegin)
        .Method("ResetToEnd", &Self::ResetToEnd)
        .Property("image", &Self::image)
        .Property("currentState", &Self::currentState)
        .Field("onComplete", &Self::m_OnComplete)
        .Property("speed", &Self::speed, &Self::SetSpeed)
        .Property("playOnStart", &Self::playOnStart, &Self::SetPlayOnStart)
        .Property("overrideSpeed", &Self::overrideSpeed, &Self::SetOverrideSpeed)
        .Property("isPlaying", &Self::isPlaying, &Self::SetIsPlaying)
        .Property("index", &Self::index, &Self::SetIndex);
}

void SpriteAnimator::Awake() {
    if (m_Controller) {
        m_countedController = m_Controller;
        m_Controller->RefChanged(+1);
        // Only the state is taken here; the image is not touched until a sprite is shown.
        if (const SpriteAnimationState* state = m_Controller->GetDefaultState()) m_CurrentState = *state;
    }
    m_Image = GetComponent<Engine::Image>();
}

void SpriteAnimator::Start() {
    // Nothing is reset: the index and the timers stay as they were set.
    if (m_PlayOnStart) Play();
}

void SpriteAnimator::OnDestroy() {
    if (m_countedController) m_countedController->RefChanged(-1);
}

void SpriteAnimator::Play() {
    // Unlike Resume, Play takes the state's speed again. Both go on from the present index and
    // timers.
    TakeSpeed();
    m_IsPlaying = true;
}

void SpriteAnimator::Play(const std::string& stateName) {
    // Having no controller is treated like an unknown name.
    const SpriteAnimationState* state = m_Controller ? m_Controller->GetState(stateName) : nullptr;
    if (!state) {
        Engine::Log::Error("sprite animation state not found, name=" + stateName);
        return;
    }
    // When WrapAround calls this, stateName refers to the transition name inside m_CurrentState,
    // which this assignment overwrites. Don't read stateName after this point.
    m_CurrentState = *state;
    // Needs the new state in place, because it shows that state's first sprite. It also clears the
    // playing flag, so Play has to follow.
    ResetToBegin();
    Play();
}

void SpriteAnimator::Reset() {
    m_IsPlaying = false;
    // The two timers are only meaningful together: with m_Timer alone at 0, the next step would
    // wait until the old m_NextTimer was reached again.
    m_Timer = m_NextTimer = 0;
}

void SpriteAnimator::ResetToBegin() {
    Reset();
    m_Index = 0;
    // The count is checked because GetSprite(0) throws on an empty list.
    if (m_CurrentState && m_CurrentState->spriteCount() > 0) Show(0);
}

void SpriteAnimator::ResetToEnd() {
    Reset();
    m_Index = 0;
    if (m_CurrentState && m_CurrentState->spriteCount() > 0) {
        m_Index = m_CurrentState->spriteCount() - 1;
        Show(m_Index);
    }
}

void SpriteAnimator::TakeSpeed() {
    // Without the override, a speed set by a script lasts only until the next Play.
    if (!m_OverrideSpeed && m_CurrentState) m_Speed = m_CurrentState->m_Speed;
}

void SpriteAnimator::Show(int index) {
    // Callers make sure that there is a current state and that the index lies within its sprites.
    if (m_Image) m_Image->SetOverrideSprite(m_CurrentState->GetSprite(index));
}

void SpriteAnimator::Update() {
    if (!m_IsPlaying) return;
    // Without sprites, or at speed 0, there is nothing to step through.
    if (m_Speed == 0 || !m_CurrentState || m_CurrentState->spriteCount() == 0) {
        // This stop does not raise m_OnComplete.
        m_IsPlaying = false;
        return;
    }
    // A frame that takes no scaled time moves nothing, not even when the timer stands exactly on a change.
    const float dt = Engine::Time::deltaTime();
    if (dt <= 0) return;
    m_Timer += dt;
    // At speed 0.1 with frames of 0.04, the timer reads 0.04, 0.08, 0.12: the first frame steps
    // and sets the next change to 0.1, the second waits, the third steps and sets 0.2. Adding the
    // speed to the due time, not to the timer, keeps lateness from piling up.
    if (m_NextTimer > m_Timer) return;
    // One sprite a frame at most: after a long frame the animator catches up over the frames that follow.
    m_NextTimer += m_Speed;
    // A script may have set the index anywhere; at the end of the integers it stays past the sprites' end.
    m_Index = Engine::SaturatingAdd(m_Index, m_Direction);
    // On false, WrapAround has already dealt with the image, and a completion handler may have
    // changed the state, so nothing more is shown in this frame.
    if (!WrapAround()) return;
    Show(m_Index);
}

bool SpriteAnimator::WrapAround() {
    // An index that a script set outside the sprites counts as their end too.
    if (m_Index >= 0 && m_Index < m_CurrentState->spriteCount()) return true;
    // Looping comes first, so a looping state never goes on to its transition state. With 4
    // sprites, index 3 steps to 4 and returns to 0, which Update then shows.
    if (m_CurrentState->loop()) {
        m_Index = 0;
        return true;
    }
    if (!m_CurrentState->m_TransitionState.empty()) {
        Play(m_CurrentState->m_TransitionState);
        return false;
    }
    // Comes before the event, so that a handler which starts another state is not stopped and
    // rewound by it.
    ResetToEnd();
    m_OnComplete.Invoke(*m_CurrentState);
    return false;
}

}  // namespace XFramework::UI::SpriteAnimations
