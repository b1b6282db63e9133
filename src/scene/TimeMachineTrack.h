#pragma once

#include <map>
#include <string>

#include "engine/animation/TimelineAsset.h"
#include "scene/TimeMachineControl.h"

/// What one clip of a time-machine track does when the playhead is inside it.
class TimeMachineBehaviour : public Engine::PlayableBehaviour {
public:
    enum class TimeMachineAction { Marker = 0, JumpToTime = 1, JumpToMarker = 2, Pause = 3 };
    enum class Condition { Always = 0, Never = 1 };

    static void Describe(Engine::TypeBuilder<TimeMachineBehaviour>& type);

    bool ConditionMet() const { return condition == Condition::Always; }

    TimeMachineAction action = TimeMachineAction::Marker;
    Condition condition = Condition::Always;
    std::string markerToJumpTo;
    std::string markerLabel;
    float timeToJumpTo = 0;
    /// Set by a pause clip once it has paused, so that it pauses once in the life of the graph.
    bool clipExecuted = false;
};

class TimeMachineClip : public Engine::PlayableAsset {
public:
    static void Describe(Engine::TypeBuilder<TimeMachineClip>& type);

    Engine::Ref<Engine::PlayableBehaviour> CreatePlayable(Engine::PlayableGraph& graph,
                                                          Engine::SceneObject& owner) override;

    Engine::Ref<TimeMachineBehaviour> template_;
    TimeMachineBehaviour::TimeMachineAction action = TimeMachineBehaviour::TimeMachineAction::Marker;
    TimeMachineBehaviour::Condition condition = TimeMachineBehaviour::Condition::Always;
    std::string markerToJumpTo;
    std::string markerLabel;
    float timeToJumpTo = 0;
};

/// Carries out the jumps and pauses of the clips under the playhead, and looks markers up for the control.
class TimeMachineMixerBehaviour : public Engine::PlayableBehaviour {
public:
    static void Describe(Engine::TypeBuilder<TimeMachineMixerBehaviour>& type);

    void OnPlayableCreate(Engine::Playable& playable) override;
    void ProcessFrame(Engine::Playable& playable) override;
    /// Fails for a label that no marker clip carries.
    double MarkerTime(const std::string& label) const;

    std::map<std::string, double> markerClips;
    Engine::Ref<Engine::PlayableDirector> director;
    Engine::Ref<TimeMachineControl> control;

private:
    void Carry(TimeMachineBehaviour& clip);
};

/// Marker, jump and pause clips that let a sequence loop or wait. It has no binding.
class TimeMachineTrack : public Engine::TrackAsset {
public:
    Engine::Ref<Engine::PlayableBehaviour> CreateTrackMixer(Engine::PlayableGraph& graph, Engine::SceneObject& owner,
                                                            int inputCount) override;

private:
    static void Caption(Engine::TimelineClip& clip, const TimeMachineClip& content);
};
