/*
 * Turns a scene's name into an open scene: the saved JSON is found, read into dormant objects and
 * then handed to Scenes. The asynchronous calls only store the name and the option in a request,
 * and the work happens when that request is advanced. While the JSON is read, its references to
 * assets are resolved by a finder tied to the place that the JSON came from.
 */
#include "engine/assets/SceneLoader.h"

#include "engine/assets/AssetBundle.h"
#include "engine/assets/Resources.h"
#include "engine/assets/SavedObjects.h"
#include "engine/base/Log.h"
#include "engine/world/SceneObject.h"

namespace Engine {
namespace {

/// An open bundle's scene refers to that bundle's assets; a packaged one to the packaged resources.
AssetFinder FinderFor(const Ref<AssetBundle>& home) {
    // The lambda keeps its own reference to the home bundle. A named bundle is looked up among the
    // open ones at each call, and one that is not open gives null.
    return [home](const AssetAddress& address) -> Ref<NamedObject> {
        if (address.bundle.empty())
            return home ? home->LoadAsset(address.name, address.type) : Resources::Load(address.name, address.type);
        AssetBundle* bundle = AssetBundle::FindOpen(address.bundle);
        return bundle ? bundle->LoadAsset(address.name, address.type) : nullptr;
    };
}

class SceneLoad final : public LoadRequest {
public:
    SceneLoad(std::string name, LoadSceneMode mode) : m_name(std::move(name)), m_mode(mode) {}

private:
    // The whole load is one step. Load's result is dropped, so this returns true after a failed
    // load too.
    bool Advance() override {
        SceneLoader::Load(m_name, m_mode);
        return true;
    }

    std::string m_name;
    LoadSceneMode m_mode;
};

class SceneUnload final : public LoadRequest {
public:
    SceneUnload(std::string name, UnloadSceneOptions options) : m_name(std::move(name)), m_options(options) {}

private:
    bool Advance() override {
        if (Scene* scene = Scenes::Find(m_name))
            Scenes::Close(*scene);
        else
            Log::Error("Scene '{}' cannot be unloaded because it is not open", m_name);
        // Runs after the close, so that the scene's own references no longer count, and also when
        // no such scene was open.
        if (m_options == UnloadSceneOptions::UnloadUnusedAssets) Resources::UnloadUnusedAssets();
        return true;
    }

    std::string m_name;
    UnloadSceneOptions m_options;
};

}  // namespace

Scene* SceneLoader::Load(std::string_view name, LoadSceneMode mode) {
    Ref<AssetBundle> home;
    const std::string* json = nullptr;
    for (AssetBundle* bundle : AssetBundle::AllOpen()) {
        // The first open bundle that has the scene wins, and the package is asked only when none
        // has it.
        if ((json = bundle->FindScene(name))) {
            home = bundle;
            break;
        }
    }
    if (!json) json = Resources::FindScene(name);
    if (!json) {
        Log::Error("Scene '{}' cannot be loaded because it is neither in the package nor in an open bundle", name);
        return nullptr;
    }
    SavedFile file;
    // Reading comes before opening, so an error here leaves the open scenes untouched.
    const bool read = Guarded([&] { file = ReadSavedFile(*json, std::string(name) + ".json", FinderFor(home)); });
    return read ? &Scenes::Open(std::string(name), file.roots, mode) : nullptr;
}

Ref<LoadRequest> SceneLoader::LoadAsync(std::string name, LoadSceneMode mode) {
    return New<SceneLoad>(std::move(name), mode);
}

Ref<LoadRequest> SceneLoader::UnloadAsync(std::string name, UnloadSceneOptions options) {
    return New<SceneUnload>(std::move(name), options);
}

}  // namespace Engine
