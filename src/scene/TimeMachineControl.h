#pragma once

#include <string>

#include "engine/animation/PlayableDirector.h"

/// Sits beside a director: tells Lua when it pauses, plays and stops, and lets Lua jump, pause, resume and end it.
class TimeMachineControl : public Engine::Component {
public:
    static void Describe(Engine::TypeBuilder<TimeMachineControl>& type);

    /// Clamped to the director's duration.
    void JumpToTime(float time);
    /// Fails, leaving the time alone, for a label that no marker carries.
    void JumpToMarker(const std::string& marker);
    void Pause();
    void Resume();
    /// Sets the time to the end. Lua calls it End; in C++ that name is the object's own ending.
    void End_();  // NOLINT(bugprone-virtual-near-miss): not an override, on purpose

    /// True when the director is paused.
    Engine::Event<bool> onPause;
    Engine::Event<> onPlay;
    Engine::Event<> onStop;
    /// A marker's label to its time in seconds; bound by the director's time-machine track.
    Engine::Delegate<double(const std::string&)> onGetMarker;

private:
    void Awake() override;
    void OnDestroy() override;
    Engine::PlayableDirector& director() const;
    void DirectorPaused(Engine::PlayableDirector* director);
    void DirectorPlayed(Engine::PlayableDirector*) { onPlay.Invoke(); }
    void DirectorStopped(Engine::PlayableDirector*) { onStop.Invoke(); }

    Engine::Ref<Engine::PlayableDirector> m_director;
};
