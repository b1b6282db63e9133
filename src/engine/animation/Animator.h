#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/Playback.h"

namespace Engine {

class AnimatorController;
class BoundProperty;
struct AnimatorState;
struct TimeSpan;

/// A state machine that plays keyed clips on the properties of its object and of those below it, and sends the
/// clips' events to its object as messages. Disabling it leaves the state that it was in.
class Animator : public Playback {
public:
    static void Describe(TypeBuilder<Animator>& type);
    /// A number that stands for a state's name in `Play`.
    static int StringToHash(std::string_view name);

    AnimatorController* controller() const;
    void SetController(AnimatorController* controller);

    /// Enters the state at a share of its length, and shows it at once. An unknown state logs a warning.
    void Play(std::string_view stateName, float normalizedTime = 0);
    void Play(int stateHash, float normalizedTime = 0);
    /// There is one layer; -1 and 0 both name it.
    void Play(std::string_view stateName, int layer, float normalizedTime);
    void Play(int stateHash, int layer, float normalizedTime);

    /// A trigger stays set until the next animation phase, which enters the state that it leads to.
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);

    /// Empty in no state.
    std::string stateName() const;
    /// The share of the state's clip that has played: past 1 after the first lap of a loop, 1 once a clip that does
    /// not loop has ended, and 0 in no state.
    float normalizedTime() const;

    /// How fast the clips run; at 0 the state stands still.
    float speed = 1;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Advance(float seconds) override;

private:
    using Bindings = std::vector<BoundProperty>;

    template <class Match>
    const AnimatorState* FindState(Match match) const;
    bool KnowsLayer(int layer) const;
    void Enter(const AnimatorState& state, float normalizedTime);
    void FollowTrigger();
    std::shared_ptr<const Bindings> Bind() const;
    void Show();
    /// In the clip's own time.
    double ShownTime() const;
    void SendEvents(const TimeSpan& played);

    Ref<AnimatorController> m_controller;
    std::vector<std::string> m_triggers;

    const AnimatorState* m_state = nullptr;
    /// Of the current state; shared with the call that is applying them, since a setter may lead to another state.
    std::shared_ptr<const Bindings> m_bindings;
    float m_length = 0;
    double m_time = 0;
    /// Whether the clip's events at time 0 are still to be sent.
    bool m_atStart = false;
    bool m_ended = false;
    /// Changes whenever a state is entered or left.
    uint32_t m_visit = 0;
};

}  // namespace Engine
