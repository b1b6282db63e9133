#pragma once

#include <concepts>
#include <string>

#include "engine/meta/Type.h"
#include "util/TransformExtension.h"

namespace XFramework::Extension {

/// Short, chainable operations on scene objects, and on the objects of components, for Lua and the UI code. Unless
/// said otherwise they give back what they were called on.
class GameObjectExtension {
public:
    using SceneObject = Engine::SceneObject;
    using Component = Engine::Component;

    /// What Lua sees of these, as methods of every scene object, and of every component.
    static void Describe(Engine::TypeBuilder<SceneObject>& type);
    static void Describe(Engine::TypeBuilder<Component>& type);

    /// Places `child` under the object, keeping its world placement, applies the option to it and returns it.
    static SceneObject& AddChild(SceneObject& object, SceneObject& child, TransformOption option);
    /// A copy of the template placed as `AddChild` places a child, and named `name` unless that is empty.
    static SceneObject& AddPrefabChild(SceneObject& object, const SceneObject& original, const std::string& name,
                                       TransformOption option);
    /// The copy's component of type T, which is added when the copy has none.
    template <std::derived_from<Component> T>
    static T& AddPrefabChild(SceneObject& object, const SceneObject& original, const std::string& name,
                             TransformOption option) {
        return GetComponentSafe<T>(AddPrefabChild(object, original, name, option));
    }
    /// A new empty child with no local placement of its own.
    static SceneObject& AddEmptyChild(SceneObject& object, std::string name);
    template <std::derived_from<Component> T>
    static T& AddEmptyChild(SceneObject& object, std::string name) {
        return AddComponentSafe<T>(AddEmptyChild(object, std::move(name)));
    }

    /// An empty name leaves the object's own.
    static SceneObject& SetName(SceneObject& object, std::string name);
    /// With `recrusive`, everything below the object goes to that layer too.
    static SceneObject& SetLayer(SceneObject& object, std::string_view name, bool recrusive);

    static SceneObject& SetActive(SceneObject& object);
    static SceneObject& SetInactive(SceneObject& object);
    /// Keeps the object, with the whole tree that it is in, across scene loads.
    static SceneObject& SetDontDestroy(SceneObject& object);

    // The same three for the component's object; they give back the component.
    template <std::derived_from<Component> T>
    static T& SetActive(T& component) {
        SetActive(component.sceneObject());
        return component;
    }
    template <std::derived_from<Component> T>
    static T& SetInactive(T& component) {
        SetInactive(component.sceneObject());
        return component;
    }
    template <std::derived_from<Component> T>
    static T& SetDontDestroy(T& component) {
        SetDontDestroy(component.sceneObject());
        return component;
    }

    /// The object's component of type T, or a new one.
    template <std::derived_from<Component> T>
    static T& GetComponentSafe(SceneObject& object) {
        T* component = object.GetComponent<T>();
        return component ? *component : AddComponentSafe<T>(object);
    }
    /// A new component of type T. Throws when the object refuses it.
    template <std::derived_from<Component> T>
    static T& AddComponentSafe(SceneObject& object) {
        return static_cast<T&>(AddComponentSafe(object, Engine::TypeOf<T>()));
    }
    static Component& AddComponentSafe(SceneObject& object, const Engine::Type& type);

    /// Whether there is no object, or it has been destroyed.
    static bool IsNull(const Engine::Object* object) { return !object || !object->IsAlive(); }
};

}  // namespace XFramework::Extension
