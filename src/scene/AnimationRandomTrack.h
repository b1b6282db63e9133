#pragma once

#include "engine/animation/Animator.h"
#include "engine/animation/TimelineAsset.h"

/// The random range of one clip: a state from "player" + `start` up to, not including, "player" + `end`.
class AnimationRandomBehaviour : public Engine::PlayableBehaviour {
public:
    static void Describe(Engine::TypeBuilder<AnimationRandomBehaviour>& type);

    int start = 0;
    int end = 0;
};

class AnimationRandomClip : public Engine::PlayableAsset {
public:
    static void Describe(Engine::TypeBuilder<AnimationRandomClip>& type);

    Engine::Ref<Engine::PlayableBehaviour> CreatePlayable(Engine::PlayableGraph& graph,
                                                          Engine::SceneObject& owner) override;

    Engine::Ref<AnimationRandomBehaviour> template_;
};

/// Plays one randomly numbered state on the bound state machine, once in the life of the graph.
class AnimationRandomMixBehaviour : public Engine::PlayableBehaviour {
public:
    static void Describe(Engine::TypeBuilder<AnimationRandomMixBehaviour>& type);

    void OnBehaviourPlay(Engine::Playable& playable) override;
    void ProcessFrame(Engine::Playable& playable) override;

    Engine::Ref<Engine::Animator> m_TrackBinding;
    bool m_FirstFrameHappened = false;
    int start = 0;
    int end = 0;
};

/// A track bound to a state machine, whose clips pick a random state to play.
class AnimationRandomTrack : public Engine::TrackAsset {
public:
    Engine::Ref<Engine::PlayableBehaviour> CreateTrackMixer(Engine::PlayableGraph& graph, Engine::SceneObject& owner,
                                                            int inputCount) override;
    void GatherProperties(Engine::PlayableDirector& director, Engine::PropertyCollector& properties) override;
};
