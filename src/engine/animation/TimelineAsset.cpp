/*
 * Answers a timeline's timing questions from its saved clips and markers: where a clip's content
 * stands at a time, how much the clip counts there, and when the last thing ends. Nothing is
 * cached, so each answer follows the current fields. A clip's timeScale and clipIn have no effect
 * unless its asset allows them.
 */
#include "engine/animation/TimelineAsset.h"

#include "engine/base/Time.h"
#include "engine/meta/TypeBuilder.h"

namespace Engine {

// With start 2, timeScale 2 and clipIn 1, time 5 gives (5 - 2) * 2 + 1 = 7, or 3 if the asset
// allows neither.
double TimelineClip::LocalTime(double time) const {
    return (time - start) * (Allows(ClipCaps::SpeedMultiplier) ? timeScale : 1) +
           (Allows(ClipCaps::ClipIn) ? clipIn : 0);
}

void TrackAsset::Describe(TypeBuilder<TrackAsset>& type) {
    type.Record()
        .SavedOnly("name", &TrackAsset::name)
        .SavedOnly("clips", &TrackAsset::clips)
        .SavedOnly("markers", &TrackAsset::markers);
}

Ref<PlayableBehaviour> TrackAsset::CreateTrackMixer(PlayableGraph&, SceneObject&, int) { return nullptr; }

float TrackAsset::WeightOf(const TimelineClip& clip, double time) const {
    // The end is exclusive, so of two clips back to back just the later one counts at the seam.
    if (!Time::Reached(time, clip.start) || Time::Reached(time, clip.end())) return 0;
    if (!clip.Allows(ClipCaps::Blending)) return 1;

    const auto shareDone = [&](const TimelineClip& leaving, const TimelineClip& coming) {
        return InverseLerp(static_cast<float>(coming.start), static_cast<float>(leaving.end()),
                           static_cast<float>(time));
    };
    // A clip that lies wholly inside another, or starts together with it, causes no fade.
    const auto fadesInto = [](const TimelineClip& leaving, const TimelineClip& coming) {
        return leaving.start < coming.start && !Time::Reached(coming.start, leaving.end()) &&
               leaving.end() <= coming.end();
    };
    // For clips over 0 to 4 and 2 to 6, time 2.5 is a quarter through the overlap: the first
    // weighs 0.75, the second 0.25.
    float weight = 1;
    for (const TimelineClip& other : clips) {
        if (!other.Allows(ClipCaps::Blending)) continue;
        if (fadesInto(other, clip)) weight *= shareDone(other, clip);
        if (fadesInto(clip, other)) weight *= 1 - shareDone(clip, other);
    }
    return weight;
}

void TimelineAsset::Describe(TypeBuilder<TimelineAsset>& type) {
    type.SavedOnly("tracks", &TimelineAsset::tracks).Property("duration", &TimelineAsset::duration);
}

double TimelineAsset::duration() const {
    double end = 0;
    for (const Ref<TrackAsset>& track : tracks) {
        if (!track) continue;
        for (const TimelineClip& clip : track->clips) end = std::max(end, clip.end());
        for (const Ref<Marker>& marker : track->markers) end = std::max(end, marker ? marker->time : 0);
    }
    return end;
}

}  // namespace Engine
