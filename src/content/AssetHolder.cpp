/*
 * Makes the holder types known to the engine's type system, so that their lists can be saved and
 * read from Lua. RegisterHolderTypes registers each concrete holder as a component or as an asset.
 * Both kinds share one description, built on the lookup that HolderList gives them; the component
 * kind adds FindObject and empties its list on destruction.
 */
#include "content/AssetHolder.h"

#include "content/AssetBundleManager.h"
#include "engine/assets/AudioClip.h"
#include "engine/assets/Sprite.h"
#include "engine/assets/TextAsset.h"
#include "engine/assets/Texture.h"
#include "engine/meta/TypeBuilder.h"
#include "engine/world/SceneObject.h"

namespace XFramework {
namespace {

// Self has to offer list, count, At, Find and Clear, which both holder templates inherit from
// HolderList. T is named by the caller because the indexer has to state its pointer type.
template <class T, class Self>
void DescribeList(Engine::TypeBuilder<Self>& type) {
    // The position is counted from 0, as the holder counts it, also from Lua.
    type.Saved("list", &Self::list)
        .Property("count", [](const Self& self) { return self.count(); })
        .Indexer([](const Self& self, const Engine::Value& key) -> T* {
            // The range is tested on the 64-bit value before it is narrowed. A key of 4294967296
            // would otherwise become 0 in the cast and return the first asset; here it gives null,
            // as -1 does.
            const std::optional<int64_t> index = key.AsWhole();
            return index && *index >= 0 && *index < self.count() ? self.At(static_cast<int>(*index)) : nullptr;
        })
        .Method("Find", [](const Self& self, const std::string& name) { return self.Find(name); })
        .Method("Clear", [](Self& self) { self.Clear(); });
}

template <class Holder>
void RegisterMono(std::string_view name, bool known) {
    auto type = Engine::Register<Holder, Engine::Component>(name);
    if (!known) type.Hidden();
}

template <class Holder>
void RegisterAsset(std::string_view name, bool known) {
    auto type = Engine::Register<Holder, Engine::Asset>(name);
    // Only a known asset type is given a constructor; the others are registered as hidden instead.
    if (known)
        type.template Constructor<>();
    else
        type.Hidden();
}

}  // namespace

template <class T>
template <class Self>
void MonoAssetHolder<T>::Describe(Engine::TypeBuilder<Self>& type) {
    DescribeList<T>(type);
    type.Method("FindObject", [](const Self& self, const std::string& name) { return self.FindObject(name); });
}

template <class T>
void MonoAssetHolder<T>::OnDestroy() {
    // The base class depends on T, so Clear is found only through this.
    if (!AssetBundles::AssetBundleManager::SimulateAssetBundleInEditor()) this->Clear();
}

template <class T>
template <class Self>
void AssetHolder<T>::Describe(Engine::TypeBuilder<Self>& type) {
    DescribeList<T>(type);
}

// OnDestroy is defined in this source file, so it has to be instantiated here for each element
// type. A component holder for a further element type needs its own line.
template class MonoAssetHolder<Engine::Texture>;
template class MonoAssetHolder<Engine::SceneObject>;
template class MonoAssetHolder<Engine::NamedObject>;
template class MonoAssetHolder<Engine::TextAsset>;
template class MonoAssetHolder<Engine::AudioClip>;
template class MonoAssetHolder<Engine::Sprite>;

void RegisterHolderTypes() {
    RegisterMono<MonoTextureHolder>("XFramework.MonoTextureHolder", false);
    RegisterMono<MonoGameObjectHolder>("XFramework.MonoGameObjectHolder", false);
    RegisterMono<MonoObjectHolder>("XFramework.MonoObjectHolder", true);
    RegisterMono<MonoTextAssetHolder>("XFramework.MonoTextAssetHolder", false);
    RegisterMono<MonoAudioClipHolder>("XFramework.MonoAudioClipHolder", false);
    RegisterMono<MonoSpriteHolder>("XFramework.MonoSpriteHolder", true);
    RegisterAsset<SpriteHolder>("XFramework.SpriteHolder", false);
    RegisterAsset<TextureHolder>("XFramework.TextureHolder", false);
    RegisterAsset<GameObjectHolder>("XFramework.GameObjectHolder", false);
    RegisterAsset<ObjectHolder>("XFramework.ObjectHolder", true);
    RegisterAsset<TextAssetHolder>("XFramework.TextAssetHolder", false);
    RegisterAsset<AudioClipHolder>("XFramework.AudioClipHolder", false);
}

}  // namespace XFramework
