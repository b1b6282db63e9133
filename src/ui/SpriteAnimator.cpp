#include "ui/SpriteAnimator.h"

#include <stdexcept>

#include "content/AssetBundleManager.h"
#include "engine/base/Log.h"
#include "engine/base/Time.h"
#include "engine/meta/TypeBuilder.h"
#include "engine/ui/Image.h"
#include "engine/world/SceneObject.h"

namespace XFramework::UI::SpriteAnimations {

void SpriteAnimation::Describe(Engine::TypeBuilder<SpriteAnimation>& type) {
    type.Saved("m_Loop", &SpriteAnimation::m_Loop).Saved("m_Sprites", &SpriteAnimation::m_Sprites);
}

Engine::Sprite* SpriteAnimation::GetSprite(int index) const {
    if (index < 0 || index >= spriteCount()) throw std::out_of_range("the animation has no sprite at that index");
    return m_Sprites[static_cast<size_t>(index)].Get();
}

Engine::Sprite* SpriteAnimation::GetSprite(const std::string& spriteName) const {
    for (const Engine::Ref<Engine::Sprite>& sprite : m_Sprites) {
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
        .Saved("m_TransitionState", &Self::m_TransitionState);
}

// ---- SpriteAnimatorController

void SpriteAnimatorController::Describe(Engine::TypeBuilder<SpriteAnimatorController>& type) {
    type.Saved("m_States", &SpriteAnimatorController::m_States);
}

const SpriteAnimationState* SpriteAnimatorController::GetState(const std::string& stateName) const {
    for (const SpriteAnimationState& state : m_States) {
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
    return m_States.empty() ? nullptr : &m_States.front();
}

void SpriteAnimatorController::SetAsDefaultState(const std::string& stateName) {
    Engine::Log::Info("SetAsDefaultState  :" + stateName);
    const SpriteAnimationState* chosen = GetState(stateName);
    for (SpriteAnimationState& state : m_States) state.m_Default = &state == chosen;
}

void SpriteAnimatorController::SetAsDefaultState(int index) {
    const bool inside = index >= 0 && static_cast<size_t>(index) < m_States.size();
    for (size_t i = 0; i < m_States.size(); ++i) m_States[i].m_Default = i == (inside ? static_cast<size_t>(index) : 0);
}

void SpriteAnimatorController::RefChanged(int delta) {
    // In the editors' simulation of bundles the sprites belong to the editor.
    if (AssetBundles::AssetBundleManager::SimulateAssetBundleInEditor()) return;
    refCount += delta;
    if (refCount > 0) return;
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
        .Property(
            "speed", [](const Self& self) { return self.m_Speed; },
            [](Self& self, float speed) { self.m_Speed = speed; })
        .Property(
            "playOnStart", [](const Self& self) { return self.m_PlayOnStart; },
            [](Self& self, bool play) { self.m_PlayOnStart = play; })
        .Property(
            "overrideSpeed", [](const Self& self) { return self.m_OverrideSpeed; },
            [](Self& self, bool override) { self.m_OverrideSpeed = override; })
        .Property(
            "isPlaying", [](const Self& self) { return self.m_IsPlaying; },
            [](Self& self, bool playing) { self.m_IsPlaying = playing; })
        .Property(
            "index", [](const Self& self) { return self.m_Index; },
            [](Self& self, int index) { self.m_Index = index; });
}

void SpriteAnimator::Awake() {
    if (m_Controller) {
        m_Controller->RefChanged(+1);
        if (const SpriteAnimationState* state = m_Controller->GetDefaultState()) m_CurrentState = *state;
    }
    m_Image = GetComponent<Engine::Image>();
}

void SpriteAnimator::Start() {
    // Nothing is reset: the index and the timers stay as they were set.
    if (m_PlayOnStart) Play();
}

void SpriteAnimator::OnDestroy() {
    if (m_Controller) m_Controller->RefChanged(-1);
}

void SpriteAnimator::Play() {
    TakeSpeed();
    m_IsPlaying = true;
}

void SpriteAnimator::Play(const std::string& stateName) {
    const SpriteAnimationState* state = m_Controller ? m_Controller->GetState(stateName) : nullptr;
    if (!state) {
        Engine::Log::Error("sprite animation state not found, name=" + stateName);
        return;
    }
    m_CurrentState = *state;
    ResetToBegin();
    Play();
}

void SpriteAnimator::Reset() {
    m_IsPlaying = false;
    m_Timer = m_NextTimer = 0;
}

void SpriteAnimator::ResetToBegin() {
    Reset();
    m_Index = 0;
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
    if (!m_OverrideSpeed && m_CurrentState) m_Speed = m_CurrentState->m_Speed;
}

void SpriteAnimator::Show(int index) {
    if (m_Image) m_Image->SetOverrideSprite(m_CurrentState->GetSprite(index));
}

void SpriteAnimator::Update() {
    if (!m_IsPlaying) return;
    // Without sprites, or at speed 0, there is nothing to step through.
    if (m_Speed == 0 || !m_CurrentState || m_CurrentState->spriteCount() == 0) {
        m_IsPlaying = false;
        return;
    }
    // A frame that takes no scaled time moves nothing, not even when the timer stands exactly on a change.
    const float dt = Engine::Time::deltaTime();
    if (dt <= 0) return;
    m_Timer += dt;
    if (m_NextTimer > m_Timer) return;
    // One sprite a frame at most: after a long frame the animator catches up over the frames that follow.
    m_NextTimer += m_Speed;
    m_Index += m_Direction;
    if (!WrapAround()) return;
    Show(m_Index);
}

bool SpriteAnimator::WrapAround() {
    // An index that a script set outside the sprites counts as their end too.
    if (m_Index >= 0 && m_Index < m_CurrentState->spriteCount()) return true;
    if (m_CurrentState->loop()) {
        m_Index = 0;
        return true;
    }
    if (!m_CurrentState->m_TransitionState.empty()) {
        Play(m_CurrentState->m_TransitionState);
        return false;
    }
    ResetToEnd();
    m_OnComplete.Invoke(*m_CurrentState);
    return false;
}

}  // namespace XFramework::UI::SpriteAnimations
