/*
 * Picks a random numbered animator state when a timeline track plays and starts it on the bound
 * animator. Each clip turns into a behaviour holding a range, the track's mixer copies that range
 * from its inputs in OnBehaviourPlay, and ProcessFrame draws the number and plays the state. The
 * range has to be copied before the first bound frame, because later frames do nothing.
 */
#include "scene/AnimationRandomTrack.h"

#include <string>

#include "engine/base/Random.h"
#include "engine/meta/TypeBuilder.h"

using namespace Engine;

void AnimationRandomBehaviour::Describe(TypeBuilder<AnimationRandomBehaviour>& type) {
    type.Saved("start", &AnimationRandomBehaviour::start).Saved("end", &AnimationRandomBehaviour::end);
}

void AnimationRandomClip::Describe(TypeBuilder<AnimationRandomClip>& type) {
    type.Saved("template", &AnimationRandomClip::template_);
}

Ref<PlayableBehaviour> AnimationRandomClip::CreatePlayable(PlayableGraph&, SceneObject&) {
    return template_ ? template_->Clone() : New<AnimationRandomBehaviour>();
}

void AnimationRandomMixBehaviour::Describe(TypeBuilder<AnimationRandomMixBehaviour>& type) {
    type.Field("m_TrackBinding", &AnimationRandomMixBehaviour::m_TrackBinding)
        .Field("m_FirstFrameHappened", &AnimationRandomMixBehaviour::m_FirstFrameHappened)
        .Field("start", &AnimationRandomMixBehaviour::start)
        .Field("end", &AnimationRandomMixBehaviour::end);
}

void AnimationRandomMixBehaviour::OnBehaviourPlay(Playable& playable) {
    // Inputs of other kinds are skipped. With several matching clips the last one's range wins,
    // whatever its weight.
    for (const PlayableInput& input : playable.inputs()) {
        if (const auto* clip = input.As<AnimationRandomBehaviour>()) {
            start = clip->start;
            end = clip->end;
        }
    }
}

void AnimationRandomMixBehaviour::ProcessFrame(Playable& playable) {
    m_TrackBinding = playable.Binding<Animator>();
    if (!m_TrackBinding || m_FirstFrameHappened) return;
    // Set only once a binding exists, so frames without an animator do not use up the single play.
    m_FirstFrameHappened = true;
    // A range of 1 to 4 plays "player1", "player2" or "player3".
    m_TrackBinding->Play("player" + std::to_string(Random::Range(start, end)));
}

Ref<PlayableBehaviour> AnimationRandomTrack::CreateTrackMixer(PlayableGraph&, SceneObject&, int) {
    return New<AnimationRandomMixBehaviour>();
}

void AnimationRandomTrack::GatherProperties(PlayableDirector& director, PropertyCollector& properties) {
    TrackAsset::GatherProperties(director, properties);
}
