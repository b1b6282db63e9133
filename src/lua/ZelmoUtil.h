#pragma once

#include "engine/world/SceneObject.h"

namespace Engine {
class Graphic;
}

namespace LuaFramework {

/// Shortcuts for scripts: a graphic's colour from four numbers, and components by a type known only at run time.
class ZelmoUtil {
public:
    static void Describe(Engine::TypeBuilder<ZelmoUtil>& type);

    static void SetColor(Engine::Graphic& graphic, float r, float g, float b, float a);
    /// Null when the object has none.
    static Engine::Component* GetComponent(const Engine::SceneObject& gameObject, const Engine::Type& type);
    /// Null only when the object refuses a component of the type.
    static Engine::Component* GetOrAddComponent(Engine::SceneObject& gameObject, const Engine::Type& type);

    template <class T>
    static T& GetOrAddComponent(Engine::SceneObject& gameObject) {
        return gameObject.GetOrAddComponent<T>();
    }
    template <class T>
    static T& GetOrAddComponent(const Engine::Transform& transform) {
        return transform.sceneObject().GetOrAddComponent<T>();
    }
};

}  // namespace LuaFramework
