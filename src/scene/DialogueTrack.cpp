/*
 * Shows a randomly chosen line of dialogue on the text bound to a timeline track. Clips supply
 * behaviours with their lines, and the track's mixer draws one in OnBehaviourPlay and keeps it in
 * r_Text. ProcessFrame then writes that same line to the bound text, and OnPlayableDestroy clears
 * the text it last wrote to.
 */
#include "scene/DialogueTrack.h"

#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/meta/Convert.h"
#include "engine/meta/TypeBuilder.h"

using namespace Engine;

void DialogueBehaviour::Describe(TypeBuilder<DialogueBehaviour>& type) {
    type.Saved("dialogueLine", &DialogueBehaviour::dialogueLine);
}

void DialogueClip::Describe(TypeBuilder<DialogueClip>& type) { type.Saved("template", &DialogueClip::template_); }

Ref<PlayableBehaviour> DialogueClip::CreatePlayable(PlayableGraph&, SceneObject&) {
    return template_ ? template_->Clone() : New<DialogueBehaviour>();
}

void DialogueMixBehaviour::Describe(TypeBuilder<DialogueMixBehaviour>& type) {
    type.Field("m_TrackBinding", &DialogueMixBehaviour::m_TrackBinding)
        .Field("m_FirstFrameHappened", &DialogueMixBehaviour::m_FirstFrameHappened)
        .Field("r_Text", &DialogueMixBehaviour::r_Text);
}

void DialogueMixBehaviour::OnBehaviourPlay(Playable& playable) {
    for (const PlayableInput& input : playable.inputs()) {
        const auto* clip = input.As<DialogueBehaviour>();
        if (!clip) continue;
        // The list itself is logged, as an object: the name of its type, not its lines.
        Log::Info("{}", Convert<std::vector<std::string>>::Name());
        // An empty list is skipped, as there is no index to draw; a line chosen from an earlier
        // clip then stays. If several clips have lines, the last of them decides.
        if (!clip->dialogueLine.empty()) {
            // The upper end is excluded, so three lines give an index from 0 to 2.
            r_Text = clip->dialogueLine[Random::Range(0, static_cast<int>(clip->dialogueLine.size()))];
        }
    }
}

void DialogueMixBehaviour::ProcessFrame(Playable& playable) {
    m_TrackBinding = playable.Binding<Text>();
    if (!m_TrackBinding) return;
    m_FirstFrameHappened = true;
    // Written on every frame with a binding, so a text bound later still gets the line; the flag
    // above does not hold this back.
    m_TrackBinding->SetText(r_Text);
}

void DialogueMixBehaviour::OnPlayableDestroy(Playable&) {
    // The binding is the one from the latest frame, and is null if no frame was processed.
    if (m_TrackBinding) m_TrackBinding->SetText("");
}

Ref<PlayableBehaviour> DialogueTrack::CreateTrackMixer(PlayableGraph&, SceneObject&, int) {
    return New<DialogueMixBehaviour>();
}

void DialogueTrack::GatherProperties(PlayableDirector& director, PropertyCollector& properties) {
    TrackAsset::GatherProperties(director, properties);
}
