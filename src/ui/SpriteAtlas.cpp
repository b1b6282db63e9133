/*
 * Keeps a list of sprites that is searched by position or by name, beside a count of the uses made
 * of it. `AtlasUse` does the counting for one image: `Wake` takes the use, `Set` moves it to
 * another atlas and `Release` gives it up. A use goes back either through `RefChanged(-1)`, which
 * empties the list once the count is no longer above 0, or through `ReturnRef`, which never
 * empties it.
 */
#include "ui/SpriteAtlas.h"

#include <algorithm>

#include "content/AssetBundleManager.h"
#include "engine/base/Strings.h"
#include "engine/meta/TypeBuilder.h"

namespace XFramework::UI {

using Engine::Ref;
using Engine::Sprite;

void SpriteAtlas::Describe(Engine::TypeBuilder<SpriteAtlas>& type) {
    type.Constructor<>()
        .SavedOnly("m_Sprites", &SpriteAtlas::m_Sprites)
        .Property("count", &SpriteAtlas::count)
        .Property("refCount", &SpriteAtlas::refCount)
        .Method("get", Engine::Overload<int>(&SpriteAtlas::get))
        .Method("get", Engine::Overload<std::string_view>(&SpriteAtlas::get))
        .Method("add", Engine::Overload<Sprite*>(&SpriteAtlas::add))
        .Method("add", Engine::Overload<const std::vector<Ref<Sprite>>&>(&SpriteAtlas::add))
        .Method("delete", &SpriteAtlas::delete_)
        .Method("getList", &SpriteAtlas::getList)
        .Method("Clear", &SpriteAtlas::Clear)
        .Method("RefChanged", &SpriteAtlas::RefChanged)
        .Indexer(&SpriteAtlas::Index);
}

// The range is tested before the cast, because -1 would become a huge `size_t`.
Sprite* SpriteAtlas::get(int index) const {
    return index < 0 || index >= count() ? nullptr : m_Sprites[static_cast<size_t>(index)].Get();
}

Sprite* SpriteAtlas::get(std::string_view spriteName) const {
    // Only the name asked for is trimmed; the sprites' own names are compared as they stand.
    const std::string_view wanted = Engine::Trim(spriteName);
    for (const Ref<Sprite>& sprite : m_Sprites) {
        if (sprite && sprite->name() == wanted) return sprite.Get();
    }
    return nullptr;
}

void SpriteAtlas::add(Sprite* sprite) {
    if (!sprite) return;
    const auto same = std::ranges::find_if(
        m_Sprites, [&](const Ref<Sprite>& listed) { return listed && listed->name() == sprite->name(); });
    // Replacing in place keeps the positions of all entries, so look-ups by index still hold.
    // Empty entries never match.
    if (same != m_Sprites.end())
        *same = sprite;
    else
        m_Sprites.emplace_back(sprite);
}

void SpriteAtlas::add(const std::vector<Ref<Sprite>>& sprites) {
    // A copy, since the list handed in may be this atlas's own.
    for (const Ref<Sprite>& sprite : std::vector(sprites)) add(sprite.Get());
}

void SpriteAtlas::delete_(std::string_view spriteName) {
    // Only the entry that a look-up finds: a script may have listed the same sprite twice through the live list.
    const Sprite* found = get(spriteName);
    if (!found) return;
    // `found` came out of this list, so the search cannot run to the end, which `erase` must not
    // be given.
    m_Sprites.erase(
        std::ranges::find_if(m_Sprites, [found](const Ref<Sprite>& listed) { return listed.Get() == found; }));
}

void SpriteAtlas::Clear() {
    if (m_refCount <= 0) m_Sprites.clear();
}

void SpriteAtlas::RefChanged(int delta) {
    if (!Counts()) return;
    // The count changes first, since `Clear` tests it again: from 2, a -1 leaves 1 and the list
    // stays; from 1 it leaves 0 and the list goes.
    m_refCount += delta;
    if (m_refCount <= 0) Clear();
}

void SpriteAtlas::ReturnRef() {
    if (Counts()) --m_refCount;
}

bool SpriteAtlas::Counts() { return !AssetBundles::AssetBundleManager::SimulateAssetBundleInEditor(); }

Engine::Value SpriteAtlas::Index(const Engine::Value& key) const {
    if (key.kind() == Engine::Value::Kind::String) return Ref<Sprite>(get(key.string()));
    if (const std::optional<int64_t> index = key.AsWhole()) {
        // Compared in 64 bits before narrowing: 4294967296 cast to `int` would become 0 and yield
        // the first sprite.
        const bool fits = *index >= 0 && *index < count();
        return fits ? Ref<Sprite>(get(static_cast<int>(*index))) : Ref<Sprite>();
    }
    return {};
}

void AtlasUse::Set(SpriteAtlas* atlas) {
    // Setting the same atlas again must not touch its count.
    if (m_atlas.Get() == atlas) return;
    const Ref<SpriteAtlas> old = std::exchange(m_atlas, Ref<SpriteAtlas>(atlas));
    if (!m_awake) return;
    if (atlas) atlas->RefChanged(+1);
    if (old) old->ReturnRef();
}

void AtlasUse::Wake() {
    // The exchange lets only the first call count; a second `Wake` before a `Release` would
    // otherwise take a use that is never given back.
    if (std::exchange(m_awake, true)) return;
    if (m_atlas) m_atlas->RefChanged(+1);
}

void AtlasUse::Release() {
    const Ref<SpriteAtlas> held = std::exchange(m_atlas, {});
    // Without a `Wake` no use was taken, so none is given back. Both members are already reset
    // here, so a repeated call does nothing.
    if (std::exchange(m_awake, false) && held) held->RefChanged(-1);
}

}  // namespace XFramework::UI
