#pragma once

#include <string>
#include <vector>

#include "engine/animation/TimelineAsset.h"
#include "engine/ui/Text.h"

/// The lines that one clip may say.
class DialogueBehaviour : public Engine::PlayableBehaviour {
public:
    static void Describe(Engine::TypeBuilder<DialogueBehaviour>& type);

    std::vector<std::string> dialogueLine;
};

class DialogueClip : public Engine::PlayableAsset {
public:
    static void Describe(Engine::TypeBuilder<DialogueClip>& type);

    Engine::Ref<Engine::PlayableBehaviour> CreatePlayable(Engine::PlayableGraph& graph,
                                                          Engine::SceneObject& owner) override;

    Engine::Ref<DialogueBehaviour> template_;
};

/// Shows one line, chosen at random when the graph starts, on the bound text, and clears it when the graph ends.
class DialogueMixBehaviour : public Engine::PlayableBehaviour {
public:
    static void Describe(Engine::TypeBuilder<DialogueMixBehaviour>& type);

    void OnBehaviourPlay(Engine::Playable& playable) override;
    void ProcessFrame(Engine::Playable& playable) override;
    void OnPlayableDestroy(Engine::Playable& playable) override;

    Engine::Ref<Engine::Text> m_TrackBinding;
    bool m_FirstFrameHappened = false;
    std::string r_Text;
};

/// A track bound to a text, whose clips hold the lines it may show.
class DialogueTrack : public Engine::TrackAsset {
public:
    Engine::Ref<Engine::PlayableBehaviour> CreateTrackMixer(Engine::PlayableGraph& graph, Engine::SceneObject& owner,
                                                            int inputCount) override;
    void GatherProperties(Engine::PlayableDirector& director, Engine::PropertyCollector& properties) override;
};
