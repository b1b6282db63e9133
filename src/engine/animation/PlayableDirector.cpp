/*
 * Drives a timeline's graph through play, pause and stop. Play builds the graph, Advance moves the
 * time each frame, sends the notifications up to it and then processes the tracks, and Stop takes
 * the graph down. Listeners can call back into the director during a notification, so the graph,
 * the time and the state are checked again afterwards.
 */
#include "engine/animation/PlayableDirector.h"

#include <cmath>

#include "engine/base/Time.h"
#include "engine/meta/TypeBuilder.h"

namespace Engine {

void PlayableDirector::Describe(TypeBuilder<PlayableDirector>& type) {
    type.Saved("playableAsset", &PlayableDirector::playableAsset, &PlayableDirector::SetPlayableAsset)
        .SavedOnly("bindings", &PlayableDirector::m_bindings)
        .Saved("playOnAwake", &PlayableDirector::playOnAwake)
        .Saved("wrapMode", &PlayableDirector::wrapMode)
        .Field("played", &PlayableDirector::played)
        .Field("paused", &PlayableDirector::paused)
        .Field("stopped", &PlayableDirector::stopped)
        .Property("state", &PlayableDirector::state)
        .Property("duration", &PlayableDirector::duration)
        .Property("time", &PlayableDirector::time, &PlayableDirector::SetTime)
        .Method("Play", &PlayableDirector::Play)
        .Method("Pause", &PlayableDirector::Pause)
        .Method("Resume", &PlayableDirector::Resume)
        .Method("Stop", &PlayableDirector::Stop);
}

void PlayableDirector::SetPlayableAsset(TimelineAsset* timeline) {
    m_timeline = timeline;
    if (m_graph) Stop();
}

NamedObject* PlayableDirector::GetBinding(const std::string& track) const {
    const auto found = m_bindings.find(track);
    return found == m_bindings.end() ? nullptr : found->second.Get();
}

void PlayableDirector::SetTime(double time) {
    m_time = Clamp(time, 0.0, std::numeric_limits<double>::max());
    m_justLanded = true;
    if (m_graph) m_graph->Seek(m_time);
}

void PlayableDirector::Play() {
    m_justEnabled = false;
    if (!m_graph && m_timeline && isActiveAndEnabled()) {
        m_graph = New<PlayableGraph>(*this);
        m_graph->Build(*m_timeline);
        // Brings the new graph to a time that was set before Play. It also sets m_justLanded, so
        // the first Advance shows that very time before any seconds are added.
        SetTime(m_time);
    }
    Resume();
}

void PlayableDirector::Pause() {
    m_justEnabled = false;
    if (std::exchange(m_state, PlayState::Paused) == PlayState::Playing) paused.Invoke(this);
}

void PlayableDirector::Resume() {
    // Without a graph the state stays as it is. Only the change from paused to playing is
    // announced, so calling Play twice sends one event.
    if (m_graph && std::exchange(m_state, PlayState::Playing) == PlayState::Paused) played.Invoke(this);
}

void PlayableDirector::Stop() {
    // Takes the graph out before anything else runs, so a Stop called from the teardown or a
    // listener finds none and does not announce the stop again.
    const Ref<PlayableGraph> graph = std::exchange(m_graph, nullptr);
    m_state = PlayState::Paused;
    m_time = 0;
    m_justEnabled = false;
    if (!graph) return;
    graph->TearDown();
    stopped.Invoke(this);
}

PropertyCollector PlayableDirector::GatherProperties() {
    PropertyCollector properties;
    if (!m_timeline) return properties;
    for (const Ref<TrackAsset>& track : m_timeline->tracks) {
        if (track) track->GatherProperties(*this, properties);
    }
    return properties;
}

void PlayableDirector::OnEnable() {
    Playback::OnEnable();
    m_justEnabled = true;
}

void PlayableDirector::Advance(float seconds) {
    // Not in OnEnable: the bound objects may not have woken then, and nobody could be listening yet.
    if (std::exchange(m_justEnabled, false) && playOnAwake) Play();
    if (m_state != PlayState::Playing) return;

    if (!std::exchange(m_justLanded, false)) m_time += seconds;
    const Ref<PlayableGraph> graph = m_graph;
    if (wrapMode == DirectorWrapMode::Loop && !WrapAround(*graph)) return;
    const double time = m_time = std::min(m_time, duration());
    graph->Notify(time);
    // A listener stopped the director or moved its time, so the time computed above no longer
    // holds.
    if (m_graph != graph || m_justLanded) return;
    if (Time::Reached(time, duration()) && wrapMode == DirectorWrapMode::None)
        Stop();
    else
        graph->Process(time);
}

bool PlayableDirector::WrapAround(PlayableGraph& graph) {
    const double length = duration();
    if (!(length > 0) || !Time::Reached(m_time, length)) return true;
    // Notifies up to the end of the lap before the time wraps, or markers near the end would be
    // missed.
    graph.Notify(length);
    if (m_graph.Get() != &graph || m_justLanded || m_state != PlayState::Playing) return false;
    // A frame longer than a lap plays only the part of the last lap that it ends in.
    m_time = std::fmod(m_time, length);
    // With a length of 2, time 5.5 wraps to 1.5. A remainder that still counts as the end becomes
    // 0, or the next frame would wrap again.
    if (Time::Reached(m_time, length)) m_time = 0;
    graph.Rewind();
    return true;
}

}  // namespace Engine
