#pragma once

#include "engine/animation/PlayableDirector.h"

namespace XFramework::Extension {

/// Listeners of a timeline director's stopped, played and paused events; each callback receives the director.
class PlayableDirectorExtension {
public:
    using PlayableDirector = Engine::PlayableDirector;
    using Callback = Engine::Delegate<void(PlayableDirector*)>;

    /// What Lua sees of these, as methods of every director.
    static void Describe(Engine::TypeBuilder<PlayableDirector>& type);

    static void AddListenerStop(PlayableDirector& director, const Callback& callback) {
        director.stopped.AddListener(callback);
    }
    static void RemoveListenerStop(PlayableDirector& director, const Callback& callback) {
        director.stopped.RemoveListener(callback);
    }
    static void AddListenerPlay(PlayableDirector& director, const Callback& callback) {
        director.played.AddListener(callback);
    }
    static void RemoveListenerPlay(PlayableDirector& director, const Callback& callback) {
        director.played.RemoveListener(callback);
    }
    static void AddListenerPause(PlayableDirector& director, const Callback& callback) {
        director.paused.AddListener(callback);
    }
    static void RemoveListenerPause(PlayableDirector& director, const Callback& callback) {
        director.paused.RemoveListener(callback);
    }
};

}  // namespace XFramework::Extension
