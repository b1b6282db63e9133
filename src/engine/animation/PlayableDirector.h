#pragma once

#include <map>
#include <string>

#include "engine/animation/PlayableGraph.h"
#include "engine/animation/Playback.h"
#include "engine/base/Event.h"

namespace Engine {

enum class PlayState { Paused = 0, Playing = 1 };
/// What a director does when it reaches the end: stay on the last frame, start over, or stop.
enum class DirectorWrapMode { Hold = 0, Loop = 1, None = 2 };

/// Plays a timeline on the objects that its tracks are bound to. It stops at the timeline's end, and when disabled.
class PlayableDirector : public Playback {
public:
    static void Describe(TypeBuilder<PlayableDirector>& type);

    TimelineAsset* playableAsset() const { return m_timeline.Get(); }
    /// Stops the one that was playing.
    void SetPlayableAsset(TimelineAsset* timeline);

    /// A component or a scene object, by the track's name.
    NamedObject* GetBinding(const std::string& track) const;
    void SetBinding(const std::string& track, NamedObject* object) { m_bindings[track] = object; }

    PlayState state() const { return m_state; }
    double duration() const { return m_timeline ? m_timeline->duration() : 0; }
    double time() const { return m_time; }
    /// The next frame that plays shows exactly this time. Nothing is earlier than 0.
    void SetTime(double time);

    /// Builds the graph when there is none, and plays on from `time`.
    void Play();
    void Pause();
    /// Plays on after a pause; nothing once it has stopped.
    void Resume();
    /// Tears the graph down and goes back to time 0.
    void Stop();

    PropertyCollector GatherProperties();

    /// Plays in the first frame after it has been enabled.
    bool playOnAwake = true;
    DirectorWrapMode wrapMode = DirectorWrapMode::None;
    Event<PlayableDirector*> played;
    Event<PlayableDirector*> paused;
    Event<PlayableDirector*> stopped;

protected:
    void OnEnable() override;
    void OnDisable() override { Stop(); }
    void OnDestroy() override { Stop(); }
    void Advance(float seconds) override;

private:
    /// Markers up to the end are announced before the time goes round, and those of the new lap follow.
    bool WrapAround(PlayableGraph& graph);

    Ref<TimelineAsset> m_timeline;
    std::map<std::string, Ref<NamedObject>> m_bindings;
    Ref<PlayableGraph> m_graph;
    PlayState m_state = PlayState::Paused;
    double m_time = 0;
    bool m_justLanded = false;
    bool m_justEnabled = false;
};

}  // namespace Engine
