#pragma once

#include "engine/animation/SkeletonAnimation.h"
#include "engine/animation/TimelineAsset.h"
#include "engine/ui/SkeletonGraphic.h"

/// One clip of a skeletal track: the animation that it plays.
class SpineTimelineClipBehaviour : public Engine::PlayableBehaviour {
public:
    static void Describe(Engine::TypeBuilder<SpineTimelineClipBehaviour>& type);

    Engine::Ref<Engine::AnimationReferenceAsset> animationReference;
    bool loop = false;
};

class SpineTimelineClip : public Engine::PlayableAsset {
public:
    static void Describe(Engine::TypeBuilder<SpineTimelineClip>& type);

    Engine::Ref<Engine::PlayableBehaviour> CreatePlayable(Engine::PlayableGraph& graph,
                                                          Engine::SceneObject& owner) override;
    /// Everything a clip can do; looping only when it loops an animation.
    int clipCaps() const override;
    /// The animation's, or 0 without one.
    double duration() const override;

    Engine::Ref<SpineTimelineClipBehaviour> template_;
};

/// Poses a skeleton from the clips under the playhead, fading from the first to a second that overlaps it. While it
/// drives a skeleton it holds the skeleton's own playing: a scene component is disabled, a canvas graphic frozen.
class SpineTimelineMixerBehaviour : public Engine::PlayableBehaviour {
public:
    static void Describe(Engine::TypeBuilder<SpineTimelineMixerBehaviour>& type);

    void ProcessFrame(Engine::Playable& playable) override;
    void OnPlayableDestroy(Engine::Playable& playable) override;

    /// The track of the skeleton's animation state that the timeline plays on.
    int trackIndex = 0;
    std::vector<Engine::Ref<Engine::Marker>> markers;
    Engine::Ref<Engine::AnimationState> timelineAnimationState;
    Engine::Ref<Engine::SkeletonAnimation> affectedSkeletonAnimation;
    Engine::Ref<Engine::SkeletonGraphic> affectedSkeletonGraphic;
    bool isSkeletonGraphic = false;
    /// The component's enabled flag, or the graphic's freeze flag, from before the timeline took it over.
    bool originalFreezeState = false;

private:
    void TakeOver(Engine::SkeletonAnimation* animation, Engine::SkeletonGraphic* graphic);
    void SetClips(const Engine::Playable& playable);
    void Pose();
    void RebuildMesh();
};

/// A skeletal track; the two kinds differ in what they are bound to.
class SpineTrack : public Engine::TrackAsset {
public:
    static void Describe(Engine::TypeBuilder<SpineTrack>& type);

    Engine::Ref<Engine::PlayableBehaviour> CreateTrackMixer(Engine::PlayableGraph& graph, Engine::SceneObject& owner,
                                                            int inputCount) override;

    /// Its `trackIndex` is set on the track.
    Engine::Ref<SpineTimelineMixerBehaviour> template_;

protected:
    SpineTrack() = default;
};

/// Bound to a skeleton component in the scene.
class SkeletonAnimationTrack final : public SpineTrack {
public:
    void GatherProperties(Engine::PlayableDirector& director, Engine::PropertyCollector& collector) override;
};

/// Bound to a skeleton graphic on a canvas.
class SkeletonGraphicTrack final : public SpineTrack {
public:
    void GatherProperties(Engine::PlayableDirector& director, Engine::PropertyCollector& collector) override;
};
