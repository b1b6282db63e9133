#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/assets/Asset.h"
#include "engine/assets/Sprite.h"
#include "engine/base/Event.h"
#include "engine/ui/Image.h"
#include "engine/world/Component.h"

namespace XFramework::UI::SpriteAnimations {

/// Sprites in the order that they are shown, and whether they start again at the end.
class SpriteAnimation final : public Engine::Asset {
public:
    static void Describe(Engine::TypeBuilder<SpriteAnimation>& type);

    const std::vector<Engine::Ref<Engine::Sprite>>& sprites() const { return m_Sprites; }
    void SetSprites(std::vector<Engine::Ref<Engine::Sprite>> sprites) { m_Sprites = std::move(sprites); }
    bool loop() const { return m_Loop; }
    void SetLoop(bool loop) { m_Loop = loop; }
    int spriteCount() const { return static_cast<int>(m_Sprites.size()); }
    /// Throws outside the list.
    Engine::Sprite* GetSprite(int index) const;
    /// The first live sprite of that name, or none.
    Engine::Sprite* GetSprite(const std::string& spriteName) const;
    Engine::Sprite* operator[](int index) const { return GetSprite(index); }
    Engine::Sprite* operator[](const std::string& spriteName) const { return GetSprite(spriteName); }
    void Clear() { m_Sprites.clear(); }

    bool m_Loop = false;
    std::vector<Engine::Ref<Engine::Sprite>> m_Sprites;
};

/// A named way of playing an animation, inside a controller.
struct SpriteAnimationState {
    static constexpr std::string_view DEFAULT_STATE_NAME = "New State";
    static void Describe(Engine::TypeBuilder<SpriteAnimationState>& type);

    const std::string& stateName() const { return m_StateName; }
    void SetStateName(std::string name) { m_StateName = std::move(name); }
    bool isDefault() const { return m_Default; }
    void SetDefault(bool isDefault) { m_Default = isDefault; }
    float speed() const { return m_Speed; }
    SpriteAnimation* animation() const { return m_Animation.Get(); }
    const std::string& transitionState() const { return m_TransitionState; }

    int spriteCount() const { return m_Animation ? m_Animation->spriteCount() : 0; }
    bool loop() const { return m_Animation && m_Animation->m_Loop; }
    Engine::Sprite* GetSprite(int index) const { return m_Animation ? m_Animation->GetSprite(index) : nullptr; }
    Engine::Sprite* GetSprite(const std::string& name) const {
        return m_Animation ? m_Animation->GetSprite(name) : nullptr;
    }
    void Clear() {
        if (m_Animation) m_Animation->Clear();
    }

    std::string m_StateName{DEFAULT_STATE_NAME};
    bool m_Default = false;
    /// Seconds between two sprites.
    float m_Speed = 0;
    Engine::Ref<SpriteAnimation> m_Animation;
    /// Played when an animation that does not loop has ended.
    std::string m_TransitionState;
};

/// The states that animators play. It counts the animators that use it, and lets go of every sprite when the last one
/// goes, so that the bundles holding them can be unloaded.
class SpriteAnimatorController final : public Engine::Asset {
public:
    static void Describe(Engine::TypeBuilder<SpriteAnimatorController>& type);

    /// The first of that name, or none.
    const SpriteAnimationState* GetState(const std::string& stateName) const;
    /// Throws outside the list.
    const SpriteAnimationState& GetState(int index) const;
    /// The first marked as the default, else the first; none without states.
    const SpriteAnimationState* GetDefaultState() const;
    void SetAsDefaultState(const std::string& stateName);
    void SetAsDefaultState(int index);
    void RefChanged(int delta);

    std::vector<SpriteAnimationState> m_States;
    int refCount = 0;
};

/// Plays the states of a controller on the image of its object, a sprite at a time.
class SpriteAnimator final : public Engine::Component {
public:
    using SpriteAnimationEvent = Engine::Event<SpriteAnimationState>;

    static void Describe(Engine::TypeBuilder<SpriteAnimator>& type);

    void Play();
    /// Logs an error and changes nothing when the controller has no state of that name.
    void Play(const std::string& stateName);
    void Pause() { m_IsPlaying = false; }
    void Stop() { m_IsPlaying = false; }
    void Resume() { m_IsPlaying = true; }
    /// Stops and starts the timers again; the sprite shown stays.
    void Reset();
    void ResetToBegin();
    void ResetToEnd();

    Engine::Image* image() const { return m_Image.Get(); }
    const std::optional<SpriteAnimationState>& currentState() const { return m_CurrentState; }
    /// Raised with the state whose sprites have ended, when it neither loops nor goes on to another.
    SpriteAnimationEvent& onComplete() { return m_OnComplete; }
    /// Seconds between two sprites.
    float speed() const { return m_Speed; }
    void SetSpeed(float speed) { m_Speed = speed; }
    bool playOnStart() const { return m_PlayOnStart; }
    void SetPlayOnStart(bool play) { m_PlayOnStart = play; }
    /// Keeps `speed` for every state, in place of the states' own.
    bool overrideSpeed() const { return m_OverrideSpeed; }
    void SetOverrideSpeed(bool override) { m_OverrideSpeed = override; }
    bool isPlaying() const { return m_IsPlaying; }
    void SetIsPlaying(bool playing) { m_IsPlaying = playing; }
    /// The sprite shown.
    int index() const { return m_Index; }
    void SetIndex(int index) { m_Index = index; }

    Engine::Ref<SpriteAnimatorController> m_Controller;

private:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void Update() override;

    void TakeSpeed();
    void Show(int index);
    /// Moves on at the end of the sprites; false when the frame ends there.
    bool WrapAround();

    Engine::Ref<Engine::Image> m_Image;
    // The controller that this animator counted itself in when it woke, and gives its reference back to: a script
    // may set or change `m_Controller` later, and giving back a reference never taken would empty a controller that
    // other animators still play.
    Engine::Ref<SpriteAnimatorController> m_countedController;
    // A copy of the controller's state: the controller may empty its list while this one plays.
    std::optional<SpriteAnimationState> m_CurrentState;
    SpriteAnimationEvent m_OnComplete;
    bool m_IsPlaying = false;
    bool m_OverrideSpeed = false;
    float m_Speed = 0;
    bool m_PlayOnStart = true;
    float m_Timer = 0;
    float m_NextTimer = 0;
    int m_Index = 0;
    int m_Direction = 1;
};

}  // namespace XFramework::UI::SpriteAnimations
