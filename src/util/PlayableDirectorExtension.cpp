/*
 * Registers the listener functions on the type builder of the director itself, so that the
 * director a Lua script calls them on becomes their first argument, before the callback.
 */
#include "util/PlayableDirectorExtension.h"

#include "engine/meta/TypeBuilder.h"

namespace XFramework::Extension {

void PlayableDirectorExtension::Describe(Engine::TypeBuilder<PlayableDirector>& type) {
    type.Method("AddListenerStop", &AddListenerStop)
        .Method("RemoveListenerStop", &RemoveListenerStop)
        .Method("AddListenerPlay", &AddListenerPlay)
        .Method("RemoveListenerPlay", &RemoveListenerPlay)
        .Method("AddListenerPause", &AddListenerPause)
        .Method("RemoveListenerPause", &RemoveListenerPause);
}

}  // namespace XFramework::Extension
