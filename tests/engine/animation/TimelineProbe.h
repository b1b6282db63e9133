#pragma once

#include <string>
#include <vector>

#include "engine/animation/TimelineAsset.h"

namespace AnimationTesting {

/// The behaviour of a probe clip: which clip it stands for.
class ProbeBehaviour : public Engine::PlayableBehaviour {
public:
    std::string label;
};

class ProbeClip : public Engine::PlayableAsset {
public:
    Engine::Ref<Engine::PlayableBehaviour> CreatePlayable(Engine::PlayableGraph& graph,
                                                          Engine::SceneObject& owner) override;
    int clipCaps() const override { return caps; }

    std::string label;
    int caps = Engine::ClipCaps::None;
};

/// Writes what its mixer saw in each processed frame: each clip's label, weight and own time.
class ProbeTrack : public Engine::TrackAsset {
public:
    Engine::Ref<Engine::PlayableBehaviour> CreateTrackMixer(Engine::PlayableGraph& graph, Engine::SceneObject& owner,
                                                            int inputCount) override;

    static inline std::vector<std::string> frames;
};

class ProbeMarker : public Engine::Marker, public Engine::Notification {
public:
    int id() const override { return number; }
    int flags() const override { return retroactive ? Retroactive : 0; }

    int number = 0;
    bool retroactive = false;
};

/// Notes each marker that reaches it with the director's time.
class ProbeReceiver : public Engine::Component, public Engine::NotificationReceiver {
public:
    void OnNotify(const Engine::Playable& origin, const Engine::Notification& notification,
                  Engine::Object* context) override;

    std::vector<std::string> heard;
};

void RegisterTimelineProbes();

}  // namespace AnimationTesting
