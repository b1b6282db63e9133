#include "engine/world/Scenes.h"

#include "engine/meta/TypeBuilder.h"
#include "engine/world/SceneObject.h"

namespace Engine {
namespace {

struct OpenScenes {
    std::vector<Ref<Scene>> loaded;
    Ref<Scene> active;
    Ref<Scene> kept = New<Scene>("Kept");
};

OpenScenes& State() {
    static Immortal<OpenScenes> scenes;
    return *scenes;
}

}  // namespace

void Scene::Describe(TypeBuilder<Scene>& type) { type.Property("name", &Scene::name).Property("roots", &Scene::roots); }

void Scenes::Describe(TypeBuilder<Scenes>& type) {
    type.StaticProperty("active", &Scenes::active, &Scenes::SetActive).Static("Find", &Scenes::Find);
}

Scene& Scenes::active() {
    OpenScenes& state = State();
    if (state.loaded.empty()) state.loaded.push_back(New<Scene>(""));
    if (!state.active) state.active = state.loaded.front();
    return *state.active;
}

void Scenes::SetActive(Scene& scene) {
    if (!scene.isLoaded() || &scene == &kept()) throw Error("the scene \"{}\" cannot be the active one", scene.name());
    State().active = scene;
}

Scene& Scenes::kept() { return *State().kept; }

Scene* Scenes::Find(std::string_view name) {
    for (const Ref<Scene>& scene : State().loaded) {
        if (scene->name() == name) return scene.Get();
    }
    return nullptr;
}

std::vector<SceneObject*> Scenes::AllRoots() {
    std::vector<SceneObject*> roots;
    const auto add = [&](const Scene& scene) { roots.insert(roots.end(), scene.m_roots.begin(), scene.m_roots.end()); };
    for (const Ref<Scene>& scene : State().loaded) add(*scene);
    add(kept());
    return roots;
}

Scene& Scenes::Open(std::string name, const std::vector<Ref<SceneObject>>& roots, LoadSceneMode mode) {
    const std::vector<Ref<Scene>> others = State().loaded;
    Scene& scene = *State().loaded.emplace_back(New<Scene>(std::move(name)));
    if (mode == LoadSceneMode::Single) {
        State().active = scene;
        for (const Ref<Scene>& other : others) Close(*other);
    }
    // A callback of the closing scenes may have opened yet another.
    if (!scene.isLoaded()) return scene;

    std::vector<Component*> waking;
    for (const Ref<SceneObject>& root : roots) {
        root->Place(&scene);
        root->UpdateActivity(waking);
    }
    for (Component* component : waking) SceneObject::Wake(*component);
    return scene;
}

void Scenes::Close(Scene& scene) {
    if (&scene == &kept() || !std::exchange(scene.m_loaded, false)) return;
    if (State().active == &scene) State().active = nullptr;
    std::erase(State().loaded, &scene);
    DestroyRoots(scene);
}

void Scenes::CloseAll() {
    for (const Ref<Scene>& scene : std::vector(State().loaded)) Close(*scene);
    DestroyRoots(kept());
}

void Scenes::DestroyRoots(Scene& scene) {
    while (!scene.m_roots.empty()) scene.m_roots.back()->DestroyNow();
}

}  // namespace Engine
