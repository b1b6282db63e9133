#pragma once

#include <string>
#include <vector>

#include "engine/assets/Asset.h"
#include "engine/assets/Sprite.h"
#include "engine/meta/Value.h"

namespace XFramework::UI {

/// A list of sprites that images take by name or by position. The images that use it count themselves, and when the
/// last of them has gone the list lets go of its sprites.
class SpriteAtlas : public Engine::Asset {
public:
    static void Describe(Engine::TypeBuilder<SpriteAtlas>& type);

    int count() const { return static_cast<int>(m_Sprites.size()); }
    /// None outside the list.
    Engine::Sprite* get(int index) const;
    /// The first sprite of that name; blanks around the name are ignored.
    Engine::Sprite* get(std::string_view spriteName) const;
    /// A sprite of a name that is already listed takes that entry's place.
    void add(Engine::Sprite* sprite);
    void add(const std::vector<Engine::Ref<Engine::Sprite>>& sprites);
    void delete_(std::string_view spriteName);
    std::vector<Engine::Ref<Engine::Sprite>>& getList() { return m_Sprites; }
    /// Only while no image uses the atlas.
    void Clear();

    /// An image takes (+1) or gives back (-1) its use; once none is left, the list is emptied.
    void RefChanged(int delta);
    /// Gives back one use without emptying the list, for an image that moves to another atlas and may come back.
    void ReturnRef();
    int refCount() const { return m_refCount; }

private:
    /// Sprites belong to the editor while it simulates bundles, so the count is left alone then.
    static bool Counts();
    Engine::Value Index(const Engine::Value& key) const;

    std::vector<Engine::Ref<Engine::Sprite>> m_Sprites;
    int m_refCount = 0;
};

}  // namespace XFramework::UI

namespace XFramework::UI {

/// An image's use of an atlas. Once the image is awake it counts itself on the atlas that it holds.
class AtlasUse {
public:
    SpriteAtlas* get() const { return m_atlas.Get(); }
    /// Before waking it only stores the atlas. After, it takes a use of the new atlas and gives the old one's back,
    /// leaving the old atlas its sprites, since the image may come back to it.
    void Set(SpriteAtlas* atlas);
    void Wake();
    /// Gives the use back, which empties an atlas that no other image uses, and lets go of it.
    void Release();

private:
    Engine::Ref<SpriteAtlas> m_atlas;
    bool m_awake = false;
};

}  // namespace XFramework::UI
