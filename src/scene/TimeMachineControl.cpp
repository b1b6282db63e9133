/*
 * Relays a director's events to listeners and turns simple calls into changes of its time or play
 * state. `Awake` finds the director and subscribes; `OnDestroy` undoes this. Marker times come
 * through `onGetMarker`, which the mixer of a time-machine track binds, so marker jumps work only
 * after that mixer has been created. On an object without a director no events arrive, and the
 * calls throw an `Error`.
 */
#include "scene/TimeMachineControl.h"

#include "engine/base/Error.h"
#include "engine/meta/TypeBuilder.h"

using namespace Engine;

void TimeMachineControl::Describe(TypeBuilder<TimeMachineControl>& type) {
    type.Field("onPause", &TimeMachineControl::onPause)
        .Field("onPlay", &TimeMachineControl::onPlay)
        .Field("onStop", &TimeMachineControl::onStop)
        .Field("onGetMarker", &TimeMachineControl::onGetMarker)
        .Method("JumpToTime", &TimeMachineControl::JumpToTime)
        .Method("JumpToMarker", &TimeMachineControl::JumpToMarker)
        .Method("Pause", &TimeMachineControl::Pause)
        .Method("Resume", &TimeMachineControl::Resume)
        .Method("End", &TimeMachineControl::End_);
}

void TimeMachineControl::Awake() {
    m_director = GetComponent<PlayableDirector>();
    if (!m_director) return;
    m_director->paused.AddListener({this, &TimeMachineControl::DirectorPaused});
    m_director->played.AddListener({this, &TimeMachineControl::DirectorPlayed});
    m_director->stopped.AddListener({this, &TimeMachineControl::DirectorStopped});
}

void TimeMachineControl::OnDestroy() {
    // Each removal names the same object and method pair that `Awake` added, so a new subscription
    // there needs its counterpart here.
    if (m_director) {
        m_director->paused.RemoveListener({this, &TimeMachineControl::DirectorPaused});
        m_director->played.RemoveListener({this, &TimeMachineControl::DirectorPlayed});
        m_director->stopped.RemoveListener({this, &TimeMachineControl::DirectorStopped});
    }
    onPause.RemoveAllListeners();
    onPlay.RemoveAllListeners();
    onStop.RemoveAllListeners();
}

PlayableDirector& TimeMachineControl::director() const {
    if (!m_director) throw Error("TimeMachineControl has no director on its object");
    return *m_director;
}

void TimeMachineControl::DirectorPaused(PlayableDirector* paused) {
    // Passes on the director's state at this moment rather than a fixed true, so listeners get
    // false if it is no longer paused.
    onPause.Invoke(paused && paused->state() == PlayState::Paused);
}

void TimeMachineControl::JumpToTime(float time) {
    // Only the upper end is limited here: with a duration of 12, a jump to 15 lands on 12, while a
    // negative time is passed on unchanged.
    director().SetTime(std::min(time, static_cast<float>(director().duration())));
}

void TimeMachineControl::JumpToMarker(const std::string& marker) {
    if (!onGetMarker) throw Error("no marker lookup is bound for \"{}\"", marker);
    // The lookup comes before the time is set, so an unknown label throws while the director is
    // still where it was.
    const double time = onGetMarker(marker);
    director().SetTime(time);
}

void TimeMachineControl::Pause() { director().Pause(); }

void TimeMachineControl::Resume() { director().Resume(); }

// NOLINTNEXTLINE(bugprone-virtual-near-miss): not an override, on purpose
void TimeMachineControl::End_() { director().SetTime(director().duration()); }
