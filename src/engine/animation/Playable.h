#pragma once

#include <vector>

#include "engine/world/SceneObject.h"

namespace Engine {

class Playable;
class PlayableDirector;
class PlayableGraph;

/// What a track or a clip does while its timeline plays. It lives as long as the director's graph. A track's
/// behaviour is its mixer; only mixers are called, and they read their clips' behaviours as inputs.
class PlayableBehaviour : public Object {
public:
    /// A new behaviour with the same saved fields.
    Ref<PlayableBehaviour> Clone();

    virtual void OnPlayableCreate(Playable&) {}
    /// Once, when the graph first plays.
    virtual void OnBehaviourPlay(Playable&) {}
    virtual void ProcessFrame(Playable&) {}
    virtual void OnPlayableDestroy(Playable&) {}
};

/// One clip of a track at the current time.
struct PlayableInput {
    /// Null for a clip of another kind.
    template <class Behaviour>
    Behaviour* As() const {
        return behaviour.As<Behaviour>();
    }

    Ref<PlayableBehaviour> behaviour;
    /// 0 outside the clip, 1 inside it, and in between where clips that blend overlap.
    float weight = 0;
    /// In the clip's own seconds.
    double time = 0;
};

/// One track of a graph, as its mixer sees it.
class Playable {
public:
    explicit Playable(PlayableGraph& graph) : m_graph(&graph) {}

    PlayableGraph& graph() const { return *m_graph; }
    /// In the order of the track's clips.
    const std::vector<PlayableInput>& inputs() const { return m_inputs; }

    /// The component that the track is bound to, itself or by its object; null when it is missing or of another kind.
    template <class T>
    T* Binding() const {
        const auto* object = m_binding.As<SceneObject>();
        return object ? object->GetComponent<T>() : m_binding.As<T>();
    }

private:
    friend class PlayableGraph;

    PlayableGraph* m_graph;
    std::vector<PlayableInput> m_inputs;
    Ref<NamedObject> m_binding;
};

/// What a marker can be to have the director announce it.
class Notification {
public:
    /// It is also sent when the playhead jumps over it, or starts behind it.
    static constexpr int Retroactive = 2;

    virtual ~Notification() = default;
    virtual int id() const = 0;
    virtual int flags() const = 0;
};

/// For components on a track's bound object, or on the director's when the track has none.
class NotificationReceiver {
public:
    virtual ~NotificationReceiver() = default;
    virtual void OnNotify(const Playable& origin, const Notification& notification, Object* context) = 0;
};

}  // namespace Engine
