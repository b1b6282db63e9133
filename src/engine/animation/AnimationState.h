#pragma once

#include <map>

#include "engine/animation/Skeleton.h"
#include "engine/base/Event.h"

namespace Engine {

struct FadeTarget;

/// How long one animation takes to fade into another, for every animation state made from the same data.
class AnimationStateData final : public Object {
public:
    static void Describe(TypeBuilder<AnimationStateData>& type);

    explicit AnimationStateData(Ref<SkeletonData> data) : m_data(std::move(data)) {}

    SkeletonData& skeletonData() const { return *m_data; }
    /// Throws for a name that the data lacks.
    void SetMix(const std::string& from, const std::string& to, float duration);
    /// The pair's own, or else `defaultMix`.
    float GetMix(const SkeletalAnimation& from, const SkeletalAnimation& to) const;

    /// Seconds.
    float defaultMix = 0;

private:
    Ref<SkeletonData> m_data;
    std::map<std::pair<const SkeletalAnimation*, const SkeletalAnimation*>, float> m_mixes;
};

/// One animation playing on one track of an animation state.
class TrackEntry final : public Object {
public:
    static void Describe(TypeBuilder<TrackEntry>& type);

    SkeletalAnimation& animation() const { return *m_animation; }
    int trackIndex() const { return m_trackIndex; }
    /// Where in its animation it is: the track time, round the animation when it loops, held at the end otherwise.
    float animationTime() const;
    /// The entry that this one is fading out, or null.
    TrackEntry* mixingFrom() const { return m_mixingFrom.Get(); }
    /// Whether it has been applied to a skeleton; or, after `MarkApplied`, whether it counts as shown.
    bool applied() const { return m_applied; }
    /// Lets an entry that is set next on the same track, in the same frame, fade from this one. Without it such an
    /// entry takes this one's place, as a quick change of mind should.
    void MarkApplied() { m_applied = true; }

    bool loop = false;
    /// Seconds since it started, scaled by both time scales.
    float trackTime = 0;
    float timeScale = 1;
    /// How far the fade from `mixingFrom` has come, and how long it takes, in seconds.
    float mixTime = 0;
    float mixDuration = 0;
    /// How much it counts against the tracks below it.
    float alpha = 1;

private:
    friend class AnimationState;

    Ref<SkeletalAnimation> m_animation;
    Ref<TrackEntry> m_mixingFrom;
    int m_trackIndex = 0;
    /// The track time of the last update; negative before the first.
    float m_lastTime = -1;
    bool m_applied = false;
};

/// Plays animations on numbered tracks, fading from one to the next, and applies them to a skeleton. Higher tracks
/// are applied over lower ones.
class AnimationState final : public Object {
public:
    static void Describe(TypeBuilder<AnimationState>& type);

    explicit AnimationState(Ref<AnimationStateData> data) : m_data(std::move(data)) {}

    AnimationStateData& data() const { return *m_data; }

    /// Fades from the track's current entry over the data's mix. Throws for a name that the data lacks.
    TrackEntry& SetAnimation(int trackIndex, const std::string& name, bool loop);
    /// Throws for an animation of other data.
    TrackEntry& SetAnimation(int trackIndex, SkeletalAnimation& animation, bool loop);
    /// Fades the track back to the setup pose over `mixDuration` seconds.
    TrackEntry& SetEmptyAnimation(int trackIndex, float mixDuration);
    /// Null when the track plays nothing.
    TrackEntry* GetCurrent(int trackIndex) const;
    void ClearTrack(int trackIndex);
    void ClearTracks();

    /// Moves every track on; announces the events passed and the animations completed on the way.
    void Update(float seconds);
    /// Poses the skeleton's bones and slots from the tracks as they stand. Call `UpdateWorldTransform` after it.
    /// Throws for a skeleton of other data.
    void Apply(Skeleton& skeleton);

    float timeScale = 1;
    /// Each time an entry reaches the end of its animation: once, or at the end of every lap when it loops.
    Event<TrackEntry*> complete;
    Event<TrackEntry*, SkeletonEvent> event;

private:
    TrackEntry& Start(int trackIndex, SkeletalAnimation& animation, bool loop, float mixDuration);
    void Advance(TrackEntry& entry, float seconds);
    void Announce(TrackEntry& entry, float from, float to);
    /// `below` is what the entries that it fades from go back to; null when it fades from none.
    void ApplyEntry(TrackEntry& entry, Skeleton& skeleton, float alpha, const FadeTarget* below);

    Ref<AnimationStateData> m_data;
    std::vector<Ref<TrackEntry>> m_tracks;
};

}  // namespace Engine
