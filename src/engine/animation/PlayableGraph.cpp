/*
 * Plays one run of a timeline for its director. Building makes a mixer and clip inputs for the
 * tracks and one list of cues sorted by time; processing weighs the inputs and calls the mixers,
 * and notifying walks the cues up to the playhead. Callbacks may tear the graph down or seek, so
 * `m_tornDown` and `m_seeks` are read again between calls.
 */
#include "engine/animation/PlayableGraph.h"

#include <algorithm>

#include "engine/animation/PlayableDirector.h"
#include "engine/base/Log.h"
#include "engine/base/Time.h"

namespace Engine {

PlayableGraph::PlayableGraph(PlayableDirector& director) : m_director(director) {}

PlayableDirector* PlayableGraph::resolver() const { return m_director.Get(); }

void PlayableGraph::Build(const TimelineAsset& timeline) {
    for (const Ref<TrackAsset>& track : timeline.tracks) {
        if (track) Guarded([&] { AddTrack(*track); });
    }
    // Sorted once all tracks are in, because `Notify` stops at the first cue still ahead. Markers
    // at the same time keep the order of their tracks.
    std::ranges::stable_sort(m_cues, {}, [](const Cue& cue) { return cue.marker->time; });
    CallMixers(&PlayableBehaviour::OnPlayableCreate);
    CallMixers(&PlayableBehaviour::OnBehaviourPlay);
}

void PlayableGraph::AddTrack(TrackAsset& asset) {
    SceneObject& owner = m_director->sceneObject();
    Track track{asset, asset.CreateTrackMixer(*this, owner, static_cast<int>(asset.clips.size())), Playable(*this)};
    for (const TimelineClip& clip : asset.clips) {
        // A clip without an asset still gets an input, since `Process` pairs inputs and clips by
        // index.
        track.playable.m_inputs.push_back({clip.asset ? clip.asset->CreatePlayable(*this, owner) : nullptr});
    }
    for (const Ref<Marker>& marker : asset.markers) {
        if (marker.As<Notification>() && marker->time >= 0) m_cues.push_back({marker, m_tracks.size()});
    }
    m_tracks.push_back(std::move(track));
}

void PlayableGraph::Seek(double time) {
    m_landing = time;
    ++m_seeks;
    // Cues behind the landing keep their state. After a jump to 5, a marker at 3 that is still
    // armed is used up silently unless it is retroactive, while one at 6 is announced when
    // reached.
    for (Cue& cue : m_cues) cue.armed |= Time::Reached(cue.marker->time, time);
}

void PlayableGraph::Rewind() {
    m_landing = 0;
    for (Cue& cue : m_cues) cue.armed = true;
}

void PlayableGraph::Process(double time) {
    for (Track& track : m_tracks) {
        for (size_t i = 0; i < track.playable.m_inputs.size(); ++i) {
            const TimelineClip& clip = track.asset->clips[i];
            track.playable.m_inputs[i].weight = track.asset->WeightOf(clip, time);
            track.playable.m_inputs[i].time = clip.LocalTime(time);
        }
    }
    CallMixers(&PlayableBehaviour::ProcessFrame);
}

void PlayableGraph::Notify(double time) {
    const uint32_t seeks = m_seeks;
    for (Cue& cue : m_cues) {
        if (m_tornDown || seeks != m_seeks || !Time::Reached(time, cue.marker->time)) return;
        // Disarmed before the call, so a receiver that comes back into `Notify` does not find it
        // armed still.
        if (!std::exchange(cue.armed, false)) continue;
        const Notification& notification = *cue.marker.As<Notification>();
        if (Time::Reached(cue.marker->time, m_landing) || (notification.flags() & Notification::Retroactive)) {
            Announce(m_tracks[cue.track], notification);
        }
    }
}

void PlayableGraph::TearDown() {
    // Set before the mixers are told, so a second call from one of them returns at once.
    if (std::exchange(m_tornDown, true)) return;
    for (Track& track : m_tracks) {
        if (track.mixer) Guarded([&] { track.mixer->OnPlayableDestroy(track.playable); });
    }
}

void PlayableGraph::CallMixers(void (PlayableBehaviour::*callback)(Playable&)) {
    for (Track& track : m_tracks) {
        if (m_tornDown || !track.mixer) continue;
        // Looked up anew for every call, so a binding changed during play reaches the next
        // callback.
        Bind(track);
        Guarded([&] { (*track.mixer.*callback)(track.playable); });
    }
}

void PlayableGraph::Bind(Track& track) { track.playable.m_binding = m_director->GetBinding(track.asset->name); }

void PlayableGraph::Announce(Track& track, const Notification& notification) {
    Bind(track);
    const Ref<NamedObject>& bound = track.playable.m_binding;
    // An unbound track notifies the director's own object, a bound component the object it sits
    // on, and a bound scene object itself.
    const Component* component = bound ? bound.As<Component>() : m_director.Get();
    const SceneObject* object = component ? &component->sceneObject() : bound.As<SceneObject>();
    if (!object) return;
    for (NotificationReceiver* receiver : object->GetComponents<NotificationReceiver>()) {
        Guarded([&] { receiver->OnNotify(track.playable, notification, m_director.Get()); });
    }
}

}  // namespace Engine
