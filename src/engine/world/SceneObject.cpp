/*
 * Keeps the tree of scene objects: creates them, places them in scenes, works out which are
 * active, and ends them. A new object is dormant, in no scene, and so inactive until it is placed.
 * Changes of scene or of the active state go through RefreshActivity, which settles the flags of
 * the tree before its components react. Ending marks the whole tree first, and that mark turns it
 * inactive and makes it refuse new components.
 */
#include "engine/world/SceneObject.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/meta/TypeBuilder.h"
#include "engine/world/Scenes.h"

namespace Engine {
namespace {

std::array<std::string, Layers::Count>& LayerNames() {
    static std::array<std::string, Layers::Count> names{"Default", "", "Ignore Raycast", "", "", "UI"};
    return names;
}

void CheckLayer(int layer) {
    if (layer < 0 || layer >= Layers::Count) throw Error("there is no layer {}", layer);
}

// Compares the object's name with the first part of the path and leaves the rest, with its leading
// slash, to Transform::Find. A match without that rest does not end the search, but an inactive or
// hidden object shuts out all that is below it.
SceneObject* FindBelow(SceneObject& object, std::string_view first, std::string_view rest, bool descend) {
    if (!object.activeInHierarchy() || object.hidden) return nullptr;
    if (Transform* found = object.name() == first ? object.transform().Find(rest) : nullptr)
        return &found->sceneObject();
    for (Transform* child : object.transform().children()) {
        if (SceneObject* found = descend ? FindBelow(child->sceneObject(), first, rest, true) : nullptr) return found;
    }
    return nullptr;
}

bool Deliver(const std::vector<Component*>& receivers, std::string_view method, Arguments arguments) {
    bool received = false;
    for (Component* receiver : receivers) {
        if (!receiver->IsAlive()) continue;
        const bool threw = !Guarded([&] { received |= TryInvoke(*receiver, method, arguments); });
        // A receiver that threw did have the method, but the assignment inside the guard was not
        // reached.
        received |= threw;
    }
    return received;
}

std::vector<Component*> ComponentsOfType(const SceneObject& root, const Type& type, bool includeInactive) {
    std::vector<Component*> found = root.GetComponentsInChildren<Component>(includeInactive);
    // The type is known only at run time, so components of all types are gathered and then
    // filtered.
    std::erase_if(found, [&](const Component* component) { return !TypeOf(*component).IsA(type); });
    return found;
}

}  // namespace

void SceneObject::Describe(TypeBuilder<SceneObject>& type) {
    type.Factory([](std::string name) -> SceneObject& { return Create(std::move(name)); }, {"New Object"})
        .Static("Find", &SceneObject::Find)
        .Property("transform", &SceneObject::transform)
        .Property("scene", &SceneObject::scene)
        .Property("activeSelf", &SceneObject::activeSelf, &SceneObject::SetActive)
        .Property("layer", &SceneObject::layer, &SceneObject::SetLayer)
        .Method("SetActive", &SceneObject::SetActive)
        .Method("AddComponent", [](SceneObject& self, const Type& of) { return self.AddComponent(of); })
        .Method("GetComponent", [](SceneObject& self, const Type& of) { return self.GetComponent(of); })
        .Method("GetComponentsInChildren", &ComponentsOfType, {false})
        .Method("SendMessage", &SceneObject::SendMessage);
}

Ref<SceneObject> SceneObject::CreateDormant(std::string name) {
    // The constructors are private, which rules out std::make_unique.
    const auto object = Ref<SceneObject>::Adopt(std::unique_ptr<SceneObject>(new SceneObject(std::move(name))));
    const auto transform = Ref<RectTransform>::Adopt(std::unique_ptr<RectTransform>(new RectTransform));
    object->m_transform = transform.Get();
    object->Attach(*transform);
    // A transform has no callbacks to wait for.
    transform->m_started = true;
    transform->m_slots.fill(Component::Declined);
    return object;
}

SceneObject& SceneObject::Create(std::string name, Transform* parent) {
    SceneObject& object = *CreateDormant(std::move(name));
    if (parent)
        object.transform().SetParent(parent, false);
    else
        object.MoveToScene(Scenes::active());
    return object;
}

SceneObject* SceneObject::Find(std::string_view path) {
    const bool fromRoot = path.starts_with('/');
    if (fromRoot) path.remove_prefix(1);
    // For "/World/Player/Hand" this is "World", and the rest is "/Player/Hand". The leading slash
    // limits the first name to roots; without it, objects at any depth are tried.
    const std::string_view first = path.substr(0, path.find('/'));
    for (SceneObject* root : Scenes::AllRoots()) {
        if (SceneObject* found = FindBelow(*root, first, path.substr(first.size()), !fromRoot)) return found;
    }
    return nullptr;
}

void SceneObject::MoveToScene(Scene& scene) {
    m_transform->SetParent(nullptr);
    // An object that still has a parent is no root and must not be listed as one.
    if (m_ending || m_transform->parent()) return;
    if (!scene.isLoaded()) throw Error("the scene \"{}\" is not loaded", scene.name());
    // This needs the old m_scene, which Place overwrites. The activity comes last, because it
    // depends on the new scene.
    LeaveRoots();
    Place(&scene);
    RefreshActivity();
}

void SceneObject::KeepAcrossScenes() {
    // The whole tree moves, from its root. A dormant object stays as it is.
    if (m_scene && m_scene != &Scenes::kept()) m_transform->root().sceneObject().MoveToScene(Scenes::kept());
}

void SceneObject::SetActive(bool active) {
    if (std::exchange(m_activeSelf, active) == active) return;
    RefreshActivity();
    if (const Transform* parent = m_transform->parent()) parent->sceneObject().Notify(&Component::OnChildChanged);
}

void SceneObject::SetLayer(int layer) {
    CheckLayer(layer);
    m_layer = layer;
}

Component* SceneObject::AddComponent(const Type& type) {
    // CreateDormant has already given the object its transform, so asking for this type returns
    // that one.
    if (&type == &TypeOf<RectTransform>()) return m_transform;
    if (!type.IsA(TypeOf<Component>())) throw Error("{} is not a component", type.fullName());
    Component* component = type.Create().As<Component>();
    if (!component || !Attach(*component)) return nullptr;
    Wake(*component);
    return component;
}

Component* SceneObject::GetComponent(const Type& type) const {
    for (const Ref<Component>& component : m_components) {
        if (TypeOf(*component).IsA(type)) return component.Get();
    }
    return nullptr;
}

bool SceneObject::SendMessage(std::string_view method, Arguments arguments) {
    return Deliver(GetComponents<Component>(), method, arguments);
}

bool SceneObject::BroadcastMessage(std::string_view method, Arguments arguments) {
    return Deliver(GetComponentsInChildren<Component>(true), method, arguments);
}

bool SceneObject::Attach(Component& component) {
    if (m_ending || !component.CanJoin(*this)) return false;
    component.m_sceneObject = this;
    m_components.emplace_back(component);
    return true;
}

void SceneObject::ThrowRefused(const Component& component) const {
    throw Error("\"{}\" cannot take a {}", m_name, TypeOf(component).fullName());
}

void SceneObject::Remove(Component& component) { std::erase(m_components, &component); }

void SceneObject::Notify(void (Component::*callback)()) {
    // By index, because a callback may add or remove components, which would invalidate iterators.
    // The guard lets the remaining ones be told after one throws.
    for (size_t i = 0; i < m_components.size(); ++i) {
        Component& component = *m_components[i];
        if (component.m_running) Guarded([&] { (component.*callback)(); });
    }
}

/// Enters the tree in a scene, or in none, once its transform has its parent.
void SceneObject::Place(Scene* scene) {
    if (scene != m_scene) ForEachInTree([&](SceneObject& object) { object.m_scene = scene; });
    const bool isRoot = !m_transform->parent();
    // The entry lets LeaveRoots erase the object without a search. A former root must have left
    // its old list by now, since its entry is overwritten here.
    if (scene && isRoot) m_rootEntry = scene->m_roots.insert(scene->m_roots.end(), this);
    m_hold = scene || !isRoot ? this : nullptr;
}

void SceneObject::LeaveRoots() {
    if (m_rootEntry) m_scene->m_roots.erase(*std::exchange(m_rootEntry, std::nullopt));
}

/// The whole tree knows whether it is active before the first callback runs.
void SceneObject::RefreshActivity() {
    std::vector<Component*> affected;
    UpdateActivity(affected);
    for (Component* component : affected) component->Refresh();
}

// Goes from the top down, because a child reads its parent's flag. An unchanged flag ends the
// walk, so switching off a child of an inactive parent affects no component.
void SceneObject::UpdateActivity(std::vector<Component*>& affected) {
    const Transform* parent = m_transform->parent();
    const bool active = m_activeSelf && m_scene && !m_ending && (!parent || parent->sceneObject().m_activeInHierarchy);
    if (std::exchange(m_activeInHierarchy, active) == active) return;
    for (const Ref<Component>& component : m_components) affected.push_back(component.Get());
    for (Transform* child : m_transform->children()) child->sceneObject().UpdateActivity(affected);
}

/// The whole tree is disabled, then told of its destruction, and only then taken apart.
void SceneObject::End() {
    if (!IsAlive()) return;
    std::vector<SceneObject*> tree;
    ForEachInTree([&](SceneObject& object) {
        // Makes UpdateActivity turn the object off, and Attach and MoveToScene turn it away.
        object.m_ending = true;
        tree.push_back(&object);
    });
    RefreshActivity();
    for (Component* component : GetComponentsInChildren<Component>(true)) component->BeginEnding();
    // The callbacks above may have ended this object already.
    if (!IsAlive()) return;

    // Noted before Detach for the notice at the end, which the parent gets once the tree has been
    // taken apart.
    Transform* parent = m_transform->parent();
    m_transform->Detach();
    for (SceneObject* object : tree) {
        // The list is emptied first, so that a Remove during the loop does not change what it
        // walks over.
        for (const Ref<Component>& component : std::exchange(object->m_components, {})) component->End();
        object->m_transform->m_children.clear();
        object->m_transform->m_parent = nullptr;
        object->m_scene = nullptr;
        object->m_hold = nullptr;
        // Named in full, since a plain End would come back to this method.
        object->NamedObject::End();
    }
    if (parent) parent->sceneObject().Notify(&Component::OnChildrenChanged);
}

void Layers::Define(int layer, std::string name) {
    CheckLayer(layer);
    LayerNames()[layer] = std::move(name);
}

int Layers::NameToLayer(std::string_view name) {
    const auto found = std::ranges::find(LayerNames(), name);
    // The lowest layer with the name wins; with the starting names, "UI" gives 5. An empty name
    // gives -1 instead of matching a layer that has no name.
    return name.empty() || found == LayerNames().end() ? -1 : static_cast<int>(found - LayerNames().begin());
}

}  // namespace Engine
