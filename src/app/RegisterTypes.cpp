/*
 * Fills the engine's type registry by calling one registration function after another, engine
 * parts before shell folders, and then describes two application components itself. The full
 * variant puts the engine's base and world in front of the shell's list. The program runs that one
 * at start-up, before it packs or plays, since the player counts on registered types.
 */
#include "app/RegisterTypes.h"

#include "app/App.h"
#include "app/Launcher.h"
#include "content/RegisterTypes.h"
#include "core/RegisterTypes.h"
#include "diagnostics/RegisterTypes.h"
#include "engine/animation/RegisterTypes.h"
#include "engine/assets/RegisterTypes.h"
#include "engine/host/RegisterTypes.h"
#include "engine/input/RegisterTypes.h"
#include "engine/meta/RegisterTypes.h"
#include "engine/meta/TypeBuilder.h"
#include "engine/physics/RegisterTypes.h"
#include "engine/render/RegisterTypes.h"
#include "engine/ui/RegisterTypes.h"
#include "engine/web/RegisterTypes.h"
#include "engine/world/RegisterTypes.h"
#include "lua/RegisterTypes.h"
#include "net/RegisterTypes.h"
#include "scene/RegisterTypes.h"
#include "sdk/RegisterTypes.h"
#include "ui/RegisterTypes.h"
#include "util/RegisterTypes.h"

namespace XFramework {

void RegisterShellTypes() {
    Engine::RegisterAssetTypes();
    Engine::RegisterAnimationTypes();
    Engine::RegisterInputTypes();
    Engine::RegisterRenderTypes();
    Engine::RegisterWebTypes();
    Engine::RegisterPhysicsTypes();
    Engine::RegisterUITypes();
    Engine::RegisterHostTypes();
    // Folders go in the order of their floors, lowest first.
    RegisterCoreTypes();
    RegisterUtilTypes();
    RegisterContentTypes();
    RegisterLuaTypes();
    RegisterUiTypes();
    RegisterNetTypes();
    SDKS::RegisterSdkTypes();
    RegisterSceneTypes();
    RegisterDiagnosticsTypes();
    // Described here directly rather than through a folder's function, once all of those have run.
    Engine::Register<App, Engine::Component>("XFramework.App").Hidden();
    Engine::Register<Launcher, Engine::Component>("XFramework.Launcher").Hidden();
}

// Base and world come first, as the shell's list covers only what lies above them.
void RegisterAllTypes() {
    Engine::RegisterBaseTypes();
    Engine::RegisterWorldTypes();
    RegisterShellTypes();
}

}  // namespace XFramework
