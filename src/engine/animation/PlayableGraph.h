#pragma once

#include "engine/animation/TimelineAsset.h"

namespace Engine {

/// One run of a timeline: a mixer for each track and a behaviour for each clip. An exception from a mixer or a
/// receiver ends that call alone, and is logged. Any of them may tear the graph down while it is being processed.
class PlayableGraph final : public Object {
public:
    explicit PlayableGraph(PlayableDirector& director);

    /// The director that built it and gives it its bindings.
    PlayableDirector* resolver() const;

    void Build(const TimelineAsset& timeline);
    /// The playhead has jumped here.
    void Seek(double time);
    /// The playhead has gone round to the start of a new lap, passing every marker again.
    void Rewind();
    void Process(double time);
    /// Announces the markers that the playhead has passed on its way here.
    void Notify(double time);
    void TearDown();
    /// Once torn down, nothing of it plays again.
    bool tornDown() const { return m_tornDown; }

private:
    struct Track {
        Ref<TrackAsset> asset;
        Ref<PlayableBehaviour> mixer;
        Playable playable;
    };
    struct Cue {
        Ref<Marker> marker;
        size_t track;
        bool armed = true;
    };

    void AddTrack(TrackAsset& asset);
    void CallMixers(void (PlayableBehaviour::*callback)(Playable&));
    void Bind(Track& track);
    void Announce(Track& track, const Notification& notification);

    Ref<PlayableDirector> m_director;
    std::vector<Track> m_tracks;
    /// In order of time.
    std::vector<Cue> m_cues;
    /// Markers before this time have been jumped over, not passed.
    double m_landing = 0;
    uint32_t m_seeks = 0;
    bool m_tornDown = false;
};

}  // namespace Engine
