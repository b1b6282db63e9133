#include "app/ContentCheck.h"

#include <memory>
#include <set>

#include "app/ContentFolder.h"
#include "engine/assets/AssetStore.h"
#include "engine/base/Error.h"
#include "engine/base/Strings.h"
#include "engine/world/SceneObject.h"

namespace XFramework {
namespace {

using Engine::AssetAddress;
using Engine::AssetStore;
using Engine::ContentFiles;
using Engine::Error;
using Engine::NamedObject;
using Engine::Ref;
using Engine::SavedFile;

bool IsSavedData(std::string_view path) { return Engine::ToLower(path).ends_with(".json"); }

/// The packaged resources or one bundle: where saved data finds the assets that it names without a bundle.
struct Home {
    Home(std::string folder, std::string bundle, const ContentFiles& files, AssetStore::Naming naming, bool language)
        : folder(std::move(folder)), bundle(std::move(bundle)), files(files), language(language) {
        ContentFiles made;
        for (const auto& [path, bytes] : files) {
            if (!IsSavedData(path)) {
                made.emplace(path, bytes);
            } else if (Engine::KindOfSavedFile(bytes) == SavedFile::Kind::Scene) {
                scenes.push_back(path);
            } else {
                // By name and, as the player also finds them, by the file's own name.
                const size_t slash = naming == AssetStore::Naming::ByFileName ? path.find_last_of('/') + 1 : 0;
                saved.emplace(Engine::ToLower(Engine::AssetNameOf(path, naming)), path);
                saved.emplace(Engine::ToLower(path.substr(slash)), path);
            }
        }
        // These never read saved data, so they never ask for another bundle.
        store = std::make_unique<AssetStore>(std::move(made), naming,
                                             [](const AssetAddress&) -> Ref<NamedObject> { return nullptr; });
    }

    /// As messages name it: "bundles/ui/".
    std::string folder;
    /// Empty for the packaged resources.
    std::string bundle;
    const ContentFiles& files;
    bool language;
    /// Pictures, texts and the other files that are not saved data, made as the player makes them.
    std::unique_ptr<AssetStore> store;
    /// The saved data that is no scene, by lower-case name.
    std::multimap<std::string, std::string> saved;
    std::vector<std::string> scenes;
    /// The saved data that has been read, by path, and the files that are being read.
    std::map<std::string, Ref<NamedObject>> read;
    std::set<std::string> reading;
    std::set<std::string> dependencies;
};

/// A template asked for as one of its components gives that component, as the player's loads do.
Ref<NamedObject> Fit(const Ref<NamedObject>& asset, const Engine::Type* type) {
    if (!asset || !type || TypeOf(*asset).IsA(*type)) return asset;
    const auto* root = asset.As<Engine::SceneObject>();
    return root && type->IsA(Engine::TypeOf<Engine::Component>()) ? root->GetComponent(*type) : nullptr;
}

class Checker {
public:
    explicit Checker(const ContentFolder& content)
        : m_content(content), m_resources("resources/", "", content.resources, AssetStore::Naming::ByPath, false) {
        for (const auto& [name, files] : content.bundles) AddBundle("bundles/", name, files, false);
        for (const auto& [name, files] : content.languages) AddBundle("languages/", name, files, true);
    }

    Engine::AssetBundleManifest::Dependencies Run() {
        CheckResources();
        CheckScenes();
        Engine::AssetBundleManifest::Dependencies dependencies;
        for (auto& [name, home] : m_bundles) {
            CheckBundle(home);
            if (!home.language) dependencies[name].assign(home.dependencies.begin(), home.dependencies.end());
        }
        return dependencies;
    }

private:
    void AddBundle(const std::string& part, const std::string& name, const ContentFiles& files, bool language) {
        if (m_bundles.contains(name)) throw Error("{}{}/: there is a bundle of that name in bundles/", part, name);
        m_bundles.emplace(
            std::piecewise_construct, std::forward_as_tuple(name),
            std::forward_as_tuple(part + name + "/", name, files, AssetStore::Naming::ByFileName, language));
    }

    void CheckResources() {
        if (!m_resources.scenes.empty())
            throw Error("resources/{}: scenes belong in scenes/", m_resources.scenes.front());
        for (const auto& [name, path] : m_resources.saved) Made(m_resources, path);
    }

    /// Packaged scenes find their assets among the packaged resources.
    void CheckScenes() {
        for (const auto& [path, bytes] : m_content.scenes) {
            if (!IsSavedData(path)) throw Error("scenes/{}: a scene is a .json file", path);
            if (Read(m_resources, "scenes/" + path, bytes).kind != SavedFile::Kind::Scene)
                throw Error("scenes/{}: a scene holds {{\"roots\": [objects]}}", path);
        }
    }

    void CheckBundle(Home& home) {
        for (const auto& [name, path] : home.saved) Made(home, path);
        for (const std::string& path : home.scenes) Read(home, home.folder + path, home.files.at(path));
    }

    SavedFile Read(Home& home, const std::string& shown, const std::string& bytes) {
        const Engine::AssetFinder find = [this, &home](const AssetAddress& address) { return Find(home, address); };
        return Engine::ReadSavedFile(bytes, shown, find);
    }

    /// A template or a data asset, read once.
    Ref<NamedObject> Made(Home& home, const std::string& path) {
        if (const auto found = home.read.find(path); found != home.read.end()) return found->second;
        if (!home.reading.insert(path).second) throw Error("{}{} contains itself", home.folder, path);
        SavedFile saved = Read(home, home.folder + path, home.files.at(path));
        home.reading.erase(path);
        Ref<NamedObject> asset =
            saved.kind == SavedFile::Kind::Asset ? Ref<NamedObject>(saved.asset) : saved.roots.at(0);
        home.read.emplace(path, asset);
        return asset;
    }

    Ref<NamedObject> Find(Home& from, const AssetAddress& address) {
        if (address.bundle.empty() || address.bundle == from.bundle) return Load(from, address);
        const auto found = m_bundles.find(address.bundle);
        if (found == m_bundles.end()) throw Error("there is no bundle \"{}\"", address.bundle);
        Home& to = found->second;
        // A language bundle is loaded on its own, without dependencies, and only once an update has brought it.
        if (to.language) throw Error("\"{}\" is a language bundle, which nothing else refers to", to.bundle);
        if (from.language) throw Error("a language bundle refers to no other bundle");
        if (!from.bundle.empty()) from.dependencies.insert(to.bundle);
        return Load(to, address);
    }

    Ref<NamedObject> Load(Home& home, const AssetAddress& address) {
        const auto [first, last] = home.saved.equal_range(Engine::ToLower(address.name));
        for (auto it = first; it != last; ++it) {
            if (Ref<NamedObject> asset = Fit(Made(home, it->second), address.type)) return asset;
        }
        if (Ref<NamedObject> asset = home.store->Load(address.name, address.type)) return asset;
        // Something of that name that the field cannot take: handed over, it lets the field name the mismatch.
        if (first != last) return Made(home, first->second);
        return home.store->Load(address.name, nullptr);
    }

    const ContentFolder& m_content;
    Home m_resources;
    std::map<std::string, Home> m_bundles;
};

}  // namespace

Engine::AssetBundleManifest::Dependencies CheckContent(const ContentFolder& content) { return Checker(content).Run(); }

}  // namespace XFramework
