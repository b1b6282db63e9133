/*
 * Works once, in `Awake`: `Destroy` takes the component, not its object.
 */
#include "core/DontDestroyOnLoad.h"

#include "engine/world/SceneObject.h"

namespace XFramework {

void DontDestroyOnLoad::Awake() {
    sceneObject().KeepAcrossScenes();
    Engine::Destroy(*this);
}

}  // namespace XFramework
