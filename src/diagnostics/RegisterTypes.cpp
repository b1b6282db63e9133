/*
 * Registers the diagnostics types with the engine under their XFramework names. Loger stays
 * visible, for scripts call it, while the three components are registered on top of
 * Engine::Component and hidden.
 */
#include "diagnostics/RegisterTypes.h"

#include "diagnostics/GUIConsole.h"
#include "diagnostics/Loger.h"
#include "diagnostics/ScreenDebug.h"
#include "engine/meta/TypeBuilder.h"

namespace XFramework {
namespace {

void RegisterLogTypes() {
    Engine::Register<Loger>("XFramework.Loger");
    // Scenes place these; scripts do not reach them.
    Engine::Register<GUIConsole, Engine::Component>("XFramework.GUIConsole").Hidden();
}

void RegisterScreenAids() {
    Engine::Register<ScreenDebug, Engine::Component>("XFramework.ScreenDebug").Hidden();
    Engine::Register<FPSCounter, Engine::Component>("XFramework.FPSCounter").Hidden();
}

}  // namespace

void RegisterDiagnosticsTypes() {
    RegisterLogTypes();
    RegisterScreenAids();
}

}  // namespace XFramework
