#pragma once

#include <string>
#include <vector>

#include "engine/assets/Asset.h"
#include "engine/meta/Value.h"
#include "engine/world/Component.h"

namespace Engine {
class AudioClip;
class SceneObject;
class Sprite;
class TextAsset;
class Texture;
}  // namespace Engine

namespace XFramework {

/// Reaching the assets of a list that content fills, by position or by name, without loading them from bundles.
template <class T>
class HolderList {
public:
    int count() const { return static_cast<int>(list.size()); }
    /// None outside the list.
    T* At(int index) const { return index < 0 || index >= count() ? nullptr : list[static_cast<size_t>(index)].Get(); }
    /// The first of that name.
    T* Find(const std::string& name) const {
        for (const Engine::Ref<T>& item : list) {
            if (item && item->name() == name) return item.Get();
        }
        return nullptr;
    }
    void Clear() { list.clear(); }

    std::vector<Engine::Ref<T>> list;
};

/// A holder on a scene object. It lets go of its list when its object is destroyed, except in the editors'
/// simulation of bundles, where the assets belong to the editor.
template <class T>
class MonoAssetHolder : public Engine::Component, public HolderList<T> {
public:
    static constexpr std::string_view kname = "list";

    template <class Self>
    static void Describe(Engine::TypeBuilder<Self>& type);

    Engine::NamedObject* FindObject(const std::string& name) const { return this->Find(name); }

protected:
    void OnDestroy() override;
};

/// A holder saved as a data asset of its own.
template <class T>
class AssetHolder : public Engine::Asset, public HolderList<T> {
public:
    template <class Self>
    static void Describe(Engine::TypeBuilder<Self>& type);
};

class MonoTextureHolder final : public MonoAssetHolder<Engine::Texture> {};
class MonoGameObjectHolder final : public MonoAssetHolder<Engine::SceneObject> {};
class MonoObjectHolder final : public MonoAssetHolder<Engine::NamedObject> {};
class MonoTextAssetHolder final : public MonoAssetHolder<Engine::TextAsset> {};
class MonoAudioClipHolder final : public MonoAssetHolder<Engine::AudioClip> {};
class MonoSpriteHolder final : public MonoAssetHolder<Engine::Sprite> {};

class SpriteHolder final : public AssetHolder<Engine::Sprite> {};
class TextureHolder final : public AssetHolder<Engine::Texture> {};
class GameObjectHolder final : public AssetHolder<Engine::SceneObject> {};
class ObjectHolder final : public AssetHolder<Engine::NamedObject> {};
class TextAssetHolder final : public AssetHolder<Engine::TextAsset> {};
class AudioClipHolder final : public AssetHolder<Engine::AudioClip> {};

/// Registers the holder types; the folder's registration calls it.
void RegisterHolderTypes();

}  // namespace XFramework
