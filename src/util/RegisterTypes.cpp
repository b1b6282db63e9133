/*
 * Fills the engine's type registry with this module's enums, utility classes and extension
 * methods, each under a text name. RegisterUtilTypes is the entry point: it registers the plain
 * types itself, then calls the helpers that stay private to the file. Extension classes do not
 * become types of their own here; their methods join the engine type that receives them.
 */
#include "util/RegisterTypes.h"

#include "engine/meta/TypeBuilder.h"
#include "util/FileUtils.h"
#include "util/GameObjectExtension.h"
#include "util/Navigate.h"
#include "util/PhysicsTools.h"
#include "util/PlayableDirectorExtension.h"
#include "util/RectTransformExtension.h"
#include "util/TransformExtension.h"
#include "util/ZipUtility.h"

namespace XFramework {
namespace {

/// Adds an extension class's methods to the type that receives them, where Lua finds them.
template <class Methods, class Receiver>
void ExtendWith() {
    // Methods must offer a static Describe that takes a TypeBuilder of the receiver; a class
    // without one fails to compile here.
    Engine::TypeBuilder<Receiver> type = Engine::Extend<Receiver>();
    Methods::Describe(type);
}

void RegisterExtensions() {
    using namespace Extension;
    // The pairs are written out by hand, so a new enumerator stays unregistered until it gets one
    // here.
    Engine::RegisterEnum<TransformOption>("XFramework.Extension.TransformOption",
                                          {{"None", TransformOption::None},
                                           {"ResetLocal", TransformOption::ResetLocal},
                                           {"ResetWorld", TransformOption::ResetWorld},
                                           {"ExchangeParent", TransformOption::ExchangeParent},
                                           {"ExchangeLocal", TransformOption::ExchangeLocal}});
    ExtendWith<TransformExtension, Engine::Transform>();
    ExtendWith<RectTransformExtension, Engine::RectTransform>();
    ExtendWith<GameObjectExtension, Engine::SceneObject>();
    // The same class for a second receiver, so its Describe has to accept both builders.
    ExtendWith<GameObjectExtension, Engine::Component>();
    ExtendWith<PlayableDirectorExtension, Engine::PlayableDirector>();
}

// Mathx, Tools and ObjectUtility serve C++ alone.
void RegisterToolTypes() {
    Engine::Register<Performance::Navigate>("Performance.Navigate");
    Engine::Register<PhysicsTools>("PhysicsTools");
}

}  // namespace

void RegisterUtilTypes() {
    Engine::RegisterEnum<SearchOption>("XFramework.SearchOption", {{"TopDirectoryOnly", SearchOption::TopDirectoryOnly},
                                                                   {"AllDirectories", SearchOption::AllDirectories}});
    Engine::Register<FileUtils>("XFramework.FileUtils");
    Engine::Register<ZipUtility>("XFramework.ZipUtility");
    RegisterExtensions();
    RegisterToolTypes();
}

}  // namespace XFramework
