#pragma once

#include <list>
#include <string>
#include <vector>

#include "engine/world/RectTransform.h"

namespace Engine {

class Scene;

/// A named node of a scene, with its components. Its scene or its parent keeps it alive until it is destroyed.
class SceneObject final : public NamedObject {
public:
    static void Describe(TypeBuilder<SceneObject>& type);

    /// A new, active object under `parent`, or at the root of the active scene.
    static SceneObject& Create(std::string name, Transform* parent = nullptr);
    /// An object in no scene, as templates are. Nothing in it wakes until it is placed in one.
    static Ref<SceneObject> CreateDormant(std::string name);
    /// "A/B" is the child B of the first active object named A that has one; with a leading "/", A is a root.
    static SceneObject* Find(std::string_view path);

    const std::string& name() const override { return m_name; }
    void SetName(std::string name) override { m_name = std::move(name); }
    Transform& transform() const { return *m_transform; }
    RectTransform& rectTransform() const { return *m_transform; }

    /// Null while it is dormant.
    Scene* scene() const { return m_scene; }
    /// Makes it a root of that scene.
    void MoveToScene(Scene& scene);
    /// Lets the object, with the whole tree that it is in, outlast scene loads.
    void KeepAcrossScenes();

    bool activeSelf() const { return m_activeSelf; }
    bool activeInHierarchy() const { return m_activeInHierarchy; }
    void SetActive(bool active);

    /// From 0 to 31.
    int layer() const { return m_layer; }
    void SetLayer(int layer);

    /// Null when the object refuses the component or the type cannot be made.
    Component* AddComponent(const Type& type);
    /// `setUp` runs before the component wakes. Throws when the object refuses it.
    template <class T, class SetUp>
    T& AddComponent(SetUp setUp) {
        const Ref<T> component = New<T>();
        if (!Attach(*component)) ThrowRefused(*component);
        T& added = *component;
        setUp(added);
        Wake(added);
        return added;
    }
    template <class T>
    T& AddComponent() {
        return AddComponent<T>([](T&) {});
    }
    template <class T>
    T& GetOrAddComponent() {
        T* component = GetComponent<T>();
        return component ? *component : AddComponent<T>();
    }

    /// The transform first, then in the order they were added. Walk a copy when the loop can reach a callback.
    const std::vector<Ref<Component>>& components() const { return m_components; }

    // T is a component class or any interface that components implement.
    Component* GetComponent(const Type& type) const;
    template <class T>
    T* GetComponent() const {
        for (const Ref<Component>& component : m_components) {
            if (T* match = component.As<T>()) return match;
        }
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> found;
        Collect(found);
        return found;
    }
    /// On this object or the nearest above it.
    template <class T>
    T* GetComponentInParent() const {
        T* component = GetComponent<T>();
        return component || !m_transform->parent() ? component
                                                   : m_transform->parent()->sceneObject().GetComponentInParent<T>();
    }
    /// On this object and below it, parents first.
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> found;
        ForEachInTree([&](const SceneObject& object) {
            if (includeInactive || object.m_activeInHierarchy) object.Collect(found);
        });
        return found;
    }

    /// Visits this object and all below it, parents first. The visit must leave the hierarchy as it is.
    template <class Visit>
    void ForEachInTree(Visit&& visit) const {
        visit(m_transform->sceneObject());
        for (const Transform* child : m_transform->children()) child->sceneObject().ForEachInTree(visit);
    }

    /// Calls the described method of that name on each component that has one for these arguments, and tells whether
    /// any had. A receiver's exception is logged.
    bool SendMessage(std::string_view method, Arguments arguments = {});
    /// The same for this object and all below it.
    bool BroadcastMessage(std::string_view method, Arguments arguments = {});

    /// Keeps `Find` from seeing the object.
    bool hidden = false;

private:
    friend class Component;
    friend class RectTransform;
    friend class Scenes;
    friend class Transform;

    explicit SceneObject(std::string name) : m_name(std::move(name)) {}

    template <class T>
    void Collect(std::vector<T*>& found) const {
        for (const Ref<Component>& component : m_components) {
            if (T* match = component.As<T>()) found.push_back(match);
        }
    }

    bool Attach(Component& component);
    static void Wake(Component& component) { component.Refresh(); }
    [[noreturn]] void ThrowRefused(const Component& component) const;
    void Remove(Component& component);
    void Notify(void (Component::*callback)());

    void Place(Scene* scene);
    void LeaveRoots();
    void RefreshActivity();
    void UpdateActivity(std::vector<Component*>& affected);
    void End() override;

    std::string m_name;
    RectTransform* m_transform = nullptr;
    std::vector<Ref<Component>> m_components;
    Scene* m_scene = nullptr;
    /// Where it stands among its scene's roots, while it is one.
    std::optional<std::list<SceneObject*>::iterator> m_rootEntry;
    /// The hold that its scene or its parent has on it.
    Ref<SceneObject> m_hold;
    int m_layer = 0;
    bool m_activeSelf = true;
    bool m_activeInHierarchy = false;
    bool m_ending = false;
};

template <class T>
T* Component::GetComponent() const {
    return m_sceneObject->GetComponent<T>();
}

/// The names of the 32 layers. "Default", "Ignore Raycast" and "UI" are there from the start.
class Layers {
public:
    static constexpr int Count = 32;
    static constexpr int IgnoreRaycast = 2;

    static void Define(int layer, std::string name);
    /// -1 when no layer has the name.
    static int NameToLayer(std::string_view name);
};

}  // namespace Engine
