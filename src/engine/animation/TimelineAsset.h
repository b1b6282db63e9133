#pragma once

#include <string>
#include <vector>

#include "engine/animation/Playable.h"
#include "engine/assets/Asset.h"

namespace Engine {

/// What a kind of clip allows, as flags.
struct ClipCaps {
    static constexpr int None = 0;
    static constexpr int Looping = 1;
    static constexpr int Extrapolation = 2;
    static constexpr int ClipIn = 4;
    static constexpr int SpeedMultiplier = 8;
    static constexpr int Blending = 16;
};

/// The content of a clip.
class PlayableAsset : public Object {
public:
    virtual Ref<PlayableBehaviour> CreatePlayable(PlayableGraph& graph, SceneObject& owner) = 0;
    virtual int clipCaps() const { return ClipCaps::None; }
    /// How long a clip lasts that does not say so itself.
    virtual double duration() const { return 0; }
};

/// A stretch of a track.
struct TimelineClip {
    bool Allows(int capability) const { return asset && (asset->clipCaps() & capability) != 0; }
    double end() const { return start + (duration > 0 || !asset ? duration : asset->duration()); }
    /// The timeline's time in the clip's own seconds.
    double LocalTime(double time) const;

    double start = 0;
    double duration = 0;
    Ref<PlayableAsset> asset;
    /// Where in its content the clip begins.
    double clipIn = 0;
    double timeScale = 1;
    std::string displayName;
};

/// A point on a track.
class Marker : public Object {
public:
    double time = 0;
};

/// A property that a track overwrites while it plays, and that a preview has to put back.
struct DrivenProperty {
    Ref<Object> target;
    std::string name;
};
using PropertyCollector = std::vector<DrivenProperty>;

/// A row of clips and markers. The plain track has no mixer, and serves for markers alone.
class TrackAsset : public Object {
public:
    static void Describe(TypeBuilder<TrackAsset>& type);

    virtual Ref<PlayableBehaviour> CreateTrackMixer(PlayableGraph& graph, SceneObject& owner, int inputCount);
    virtual void GatherProperties(PlayableDirector&, PropertyCollector&) {}

    /// How much a clip counts at a time. Where two that blend overlap, one fades into the other.
    float WeightOf(const TimelineClip& clip, double time) const;

    /// By which a director binds it.
    std::string name;
    std::vector<TimelineClip> clips;
    std::vector<Ref<Marker>> markers;
};

/// The tracks of a cut-scene, shared by the directors that play it.
class TimelineAsset : public Asset {
public:
    static void Describe(TypeBuilder<TimelineAsset>& type);

    /// Up to the end of the last clip or marker.
    double duration() const;

    std::vector<Ref<TrackAsset>> tracks;
};

}  // namespace Engine
