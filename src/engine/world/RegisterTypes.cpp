/*
 * Makes the world's types known to Lua under their "Engine" names, together with a few functions
 * that stand in that table itself.
 */
#include "engine/world/RegisterTypes.h"

#include "engine/meta/TypeBuilder.h"
#include "engine/world/Instantiate.h"
#include "engine/world/Scenes.h"

namespace Engine {
namespace {

/// The functions that stand directly in Lua's table "Engine".
struct Functions {
    // Destroy goes through a lambda because its name is overloaded, and a null object is ignored
    // there. Instantiate takes either an optional parent, null by default, or a position and a
    // rotation.
    static void Describe(TypeBuilder<Functions>& type) {
        type.Static("IsAlive", [](const Value& value) { return static_cast<bool>(value.object()); })
            .Static("Destroy", [](NamedObject* object) { Destroy(object); })
            .Static("Instantiate", &InstantiateAny, {nullptr})
            .Static("Instantiate", Overload<const SceneObject&, Vector3, Quaternion>(&Instantiate));
    }
};

}  // namespace

// Each base is registered above the types that derive from it.
void RegisterWorldTypes() {
    Register<Functions>("Engine");
    Register<NamedObject>("Engine.NamedObject");
    Register<SceneObject, NamedObject>("Engine.SceneObject");
    Register<Component, NamedObject>("Engine.Component");
    Register<Transform, Component>("Engine.Transform");
    Register<RectTransform, Transform>("Engine.RectTransform");
    Register<Scene>("Engine.Scene");
    Register<Scenes>("Engine.Scenes");
    Register<Layers>("Engine.Layers").Static("Define", &Layers::Define);
    Register<Wait>("Engine.Wait");
    Register<Waitable>("Engine.Waitable").Hidden();
    Register<RoutineHandle, Waitable>("Engine.RoutineHandle").Hidden();
}

}  // namespace Engine
