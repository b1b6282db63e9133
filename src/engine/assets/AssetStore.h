#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/assets/ContentFiles.h"
#include "engine/assets/SavedObjects.h"

namespace Engine {

class SceneObject;

/// The files of a bundle or of the packaged resources, and the assets made of them.
///
/// A file's extension says what it becomes: .txt and .bytes a text, .png, .jpg and .jpeg a texture (or a sprite of the
/// whole texture), .shader a shader, .wav, .ogg and .mp3 an audio clip, .json saved data (a template or a data asset;
/// scenes are loaded as scenes). Those extensions are not part of the asset's name; any other extension is, and
/// such a file is a text: "Basic/Main.lua". The same asset is given each time for as long as someone holds it.
class AssetStore {
public:
    enum class Naming {
        /// By the file's name alone, as in a bundle.
        ByFileName,
        /// By its path from the top, as the packaged resources are.
        ByPath,
    };

    /// `bundle` finds the assets of other bundles that saved data refers to; a reference with no bundle stays here.
    AssetStore(ContentFiles files, Naming naming, AssetFinder bundle);
    AssetStore(const AssetStore&) = delete;
    AssetStore& operator=(const AssetStore&) = delete;
    ~AssetStore();

    /// Names match in any letter case, and may also carry the file's extension ("basic_main.lua.bytes"), though an
    /// asset named so comes first. A null type takes the first file of that name. Content that cannot be read is
    /// logged as an error and gives nothing.
    Ref<NamedObject> Load(std::string_view name, const Type* type);
    std::vector<Ref<NamedObject>> LoadAll(const Type* type);
    /// The JSON of the scene of that name, or null.
    const std::string* FindScene(std::string_view name) const;
    /// The names of the assets, as written, and of the scenes.
    std::vector<std::string> AssetNames() const;
    std::vector<std::string> SceneNames() const;

    /// Lets go of the assets that nobody else holds.
    void ReleaseUnused();
    /// Lets go of every asset; with `destroy`, they are destroyed too.
    void ReleaseAll(bool destroy);

private:
    struct Item;

    Ref<NamedObject> Make(Item& item, const Type* type);
    Ref<NamedObject> MakeFromFile(const Item& item, const Type* type);

    std::vector<Item> m_items;
    /// From the lower-case name to the items of that name.
    std::multimap<std::string, size_t> m_byName;
    /// From the lower-case file name, with its extension, to the items whose names leave that extension out.
    std::multimap<std::string, size_t> m_byFileName;
    std::map<std::string, std::string> m_scenes;
    AssetFinder m_bundle;
};

/// The name that a file gets in a store, and whether it is a scene's.
std::string AssetNameOf(std::string_view path, AssetStore::Naming naming);

}  // namespace Engine
