/*
 * Turns packed files into assets when they are first asked for, and keeps each result for the next
 * caller. The constructor sorts the files once: scenes stay as JSON in a map of their own, the
 * others become items, indexed by name and, where an extension was cut off, by file name too. Load
 * and LoadAll go through Make, which keeps the result in its item, and MakeFromFile does the
 * reading, which for saved data can lead back into Load. The indexes hold positions in m_items, so
 * items must not be removed or reordered after construction.
 */
#include "engine/assets/AssetStore.h"

#include <array>

#include "engine/assets/AudioClip.h"
#include "engine/assets/Shader.h"
#include "engine/assets/Sprite.h"
#include "engine/assets/TextAsset.h"
#include "engine/base/Log.h"
#include "engine/base/Strings.h"
#include "engine/world/SceneObject.h"

namespace Engine {
namespace {

enum class FileKind { Text, Picture, Shader, Audio, Saved };

struct Extension {
    std::string_view text;
    FileKind kind;
};

constexpr std::array Extensions{
    Extension{".txt", FileKind::Text},    Extension{".bytes", FileKind::Text},   Extension{".png", FileKind::Picture},
    Extension{".jpg", FileKind::Picture}, Extension{".jpeg", FileKind::Picture}, Extension{".shader", FileKind::Shader},
    Extension{".wav", FileKind::Audio},   Extension{".ogg", FileKind::Audio},    Extension{".mp3", FileKind::Audio},
    Extension{".json", FileKind::Saved},
};

/// The known extension that ends the path; none for any other.
const Extension* ExtensionOf(std::string_view path) {
    // Looking for a slash too keeps a dot in a folder's name from counting: in "v1.2/readme" the
    // last hit is the slash, so there is no extension.
    const size_t dot = path.find_last_of("./");
    if (dot == std::string_view::npos || path[dot] != '.') return nullptr;
    const std::string lower = ToLower(path.substr(dot));
    for (const Extension& extension : Extensions) {
        if (extension.text == lower) return &extension;
    }
    return nullptr;
}

}  // namespace

std::string AssetNameOf(std::string_view path, AssetStore::Naming naming) {
    // With no slash, npos + 1 is 0 and the whole path stays. "ui/hero.png" becomes "hero" by file
    // name and "ui/hero" by path.
    if (naming == AssetStore::Naming::ByFileName) path = path.substr(path.find_last_of('/') + 1);
    if (const Extension* extension = ExtensionOf(path)) path.remove_suffix(extension->text.size());
    return std::string(path);
}

struct AssetStore::Item {
    std::string path;
    std::string name;
    FileKind kind;
    std::string bytes;
    // Null until first asked for, after a failed read and after a release; in each case the next
    // request reads the bytes again.
    Ref<NamedObject> loaded;
    /// The sprite of the whole picture, for those who ask for a sprite.
    Ref<NamedObject> sprite;
    /// Saved data that refers to itself, directly or not, would otherwise be read for ever.
    bool making = false;
};

AssetStore::AssetStore(ContentFiles files, Naming naming, AssetFinder bundle) : m_bundle(std::move(bundle)) {
    for (auto& [path, bytes] : files) {
        const Extension* extension = ExtensionOf(path);
        const FileKind kind = extension ? extension->kind : FileKind::Text;
        std::string name = AssetNameOf(path, naming);
        if (kind == FileKind::Saved && KindOfSavedFile(bytes) == SavedFile::Kind::Scene) {
            // The first scene of a name wins; emplace ignores a later one that differs only in
            // letter case.
            m_scenes.emplace(ToLower(name), std::move(bytes));
            continue;
        }
        m_byName.emplace(ToLower(name), m_items.size());
        std::string_view fileName = path;
        if (naming == Naming::ByFileName) fileName.remove_prefix(fileName.find_last_of('/') + 1);
        // The lengths differ only if an extension was cut off. Otherwise the name index already
        // has this very key.
        if (fileName.size() != name.size()) m_byFileName.emplace(ToLower(fileName), m_items.size());
        m_items.push_back({path, std::move(name), kind, std::move(bytes), nullptr, nullptr, false});
    }
}

AssetStore::~AssetStore() = default;

Ref<NamedObject> AssetStore::Load(std::string_view name, const Type* type) {
    const std::string key = ToLower(name);
    for (const auto* index : {&m_byName, &m_byFileName}) {
        const auto [first, last] = index->equal_range(key);
        // Several files may share a name. With "hero.png" and "hero.txt", asking for "hero" as a
        // TextAsset gets nothing from the picture and goes on to the text.
        for (auto it = first; it != last; ++it) {
            if (Ref<NamedObject> asset = Make(m_items[it->second], type)) return asset;
        }
    }
    return nullptr;
}

std::vector<Ref<NamedObject>> AssetStore::LoadAll(const Type* type) {
    std::vector<Ref<NamedObject>> assets;
    for (Item& item : m_items) {
        if (Ref<NamedObject> asset = Make(item, type)) assets.push_back(std::move(asset));
    }
    return assets;
}

const std::string* AssetStore::FindScene(std::string_view name) const {
    const auto found = m_scenes.find(ToLower(name));
    return found == m_scenes.end() ? nullptr : &found->second;
}

std::vector<std::string> AssetStore::AssetNames() const {
    std::vector<std::string> names;
    for (const Item& item : m_items) names.push_back(item.name);
    return names;
}

std::vector<std::string> AssetStore::SceneNames() const {
    std::vector<std::string> names;
    // These are the map's keys, and so in lower case.
    for (const auto& [name, json] : m_scenes) names.push_back(name);
    return names;
}

void AssetStore::ReleaseUnused() {
    for (Item& item : m_items) {
        // A count of 1 means that the store's own reference is the last. The sprite goes first, so
        // that any hold it has on its texture is gone before the texture's count is read.
        if (item.sprite && item.sprite->refCount() == 1) item.sprite = nullptr;
        if (item.loaded && item.loaded->refCount() == 1) item.loaded = nullptr;
    }
}

void AssetStore::ReleaseAll(bool destroy) {
    for (Item& item : m_items) {
        for (Ref<NamedObject>* held : {&item.sprite, &item.loaded}) {
            if (destroy && *held) (*held)->DestroyNow();
            *held = nullptr;
        }
    }
}

Ref<NamedObject> AssetStore::Make(Item& item, const Type* type) {
    // Must come before the general case, where the item's loaded object is the texture and would
    // not match. A null type gets the texture.
    if (type && item.kind == FileKind::Picture && type->IsA(TypeOf<Sprite>())) {
        if (!item.sprite) {
            const Ref<Texture> texture = Make(item, &TypeOf<Texture>()).As<Texture>();
            if (!texture) return nullptr;
            item.sprite = New<Sprite>(texture);
            item.sprite->SetName(item.name);
        }
        return item.sprite;
    }
    if (!item.loaded && !item.making) {
        // While this is set, a reference that leads back to this item finds loaded still null and
        // gets nothing, which ends the recursion.
        item.making = true;
        item.loaded = MakeFromFile(item, type);
        item.making = false;
    }
    if (!item.loaded) return nullptr;
    // The object may have been loaded earlier for another type, so it is checked again on each
    // request.
    if (!type || TypeOf(*item.loaded).IsA(*type)) return item.loaded;
    // A template is also loaded as one of its components.
    const auto* root = item.loaded.As<SceneObject>();
    return root && type->IsA(TypeOf<Component>()) ? root->GetComponent(*type) : nullptr;
}

Ref<NamedObject> AssetStore::MakeFromFile(const Item& item, const Type* type) {
    // Reading a file that the type rules out would only be wasted work.
    if (type && item.kind != FileKind::Saved) {
        // Indexed by FileKind, so the order must follow that enum. Saved has no entry, because its
        // type is known only after reading.
        static const Type* const made[] = {&TypeOf<TextAsset>(), &TypeOf<Texture>(), &TypeOf<Shader>(),
                                           &TypeOf<AudioClip>()};
        // Asks whether the made class is the wanted type or derives from it, so a request for a
        // common base such as Asset still matches.
        if (!made[static_cast<size_t>(item.kind)]->IsA(*type)) return nullptr;
    }
    Ref<NamedObject> asset;
    const bool read = Guarded([&] {
        switch (item.kind) {
            case FileKind::Text: asset = New<TextAsset>(item.bytes); break;
            case FileKind::Picture: asset = Texture::Decode(item.bytes); break;
            case FileKind::Shader: asset = New<Shader>(item.bytes); break;
            case FileKind::Audio: asset = New<AudioClip>(item.bytes); break;
            case FileKind::Saved: {
                const AssetFinder here = [this](const AssetAddress& address) {
                    // A reference without a bundle comes back to this store and may make further
                    // items while this one is still being made.
                    return address.bundle.empty() ? Load(address.name, address.type) : m_bundle(address);
                };
                SavedFile saved = ReadSavedFile(item.bytes, item.path, here);
                asset = saved.kind == SavedFile::Kind::Asset ? Ref<NamedObject>(saved.asset) : saved.roots.at(0);
                break;
            }
        }
    });
    if (!read || !asset) return nullptr;
    // Replaces any name that came with the content, so that the asset bears the name it is listed
    // under.
    asset->SetName(item.name);
    return asset;
}

}  // namespace Engine
