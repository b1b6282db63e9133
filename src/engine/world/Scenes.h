#pragma once

#include <list>
#include <string>
#include <vector>

#include "engine/base/Object.h"

namespace Engine {

class SceneObject;

enum class LoadSceneMode { Single = 0, Additive = 1 };

/// The objects that were loaded together and go together.
class Scene final : public Object {
public:
    static void Describe(TypeBuilder<Scene>& type);

    explicit Scene(std::string name) : m_name(std::move(name)) {}

    const std::string& name() const { return m_name; }
    bool isLoaded() const { return m_loaded; }
    std::vector<SceneObject*> roots() const { return {m_roots.begin(), m_roots.end()}; }

private:
    friend class SceneObject;
    friend class Scenes;

    std::string m_name;
    std::list<SceneObject*> m_roots;
    bool m_loaded = true;
};

/// The scenes that are open.
class Scenes {
public:
    static void Describe(TypeBuilder<Scenes>& type);

    /// Where new objects go. An unnamed scene stands in while none is open.
    static Scene& active();
    static void SetActive(Scene& scene);
    /// The home of the objects that are kept across loads. It is never closed by a load.
    static Scene& kept();
    static Scene* Find(std::string_view name);
    /// Of every open scene, those that are kept last.
    static std::vector<SceneObject*> AllRoots();

    /// Opens a scene of dormant objects, and wakes them once all are in place. A single scene first closes the
    /// others and becomes the active one.
    static Scene& Open(std::string name, const std::vector<Ref<SceneObject>>& roots, LoadSceneMode mode);
    /// Destroys the scene's objects at once.
    static void Close(Scene& scene);
    /// Destroys every object, also those that are kept.
    static void CloseAll();

private:
    static void DestroyRoots(Scene& scene);
};

}  // namespace Engine
