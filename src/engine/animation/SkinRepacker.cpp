/*
 * Gathers the distinct pictures of a skin, finds the smallest square that holds them, paints them
 * into it and builds a new skin that shows the result. The steps share one list: Collect fills it
 * with pixels, Pack writes the positions, and Draw and Rebuild read them, so they must run in that
 * order. Copied pixels stay in a cache across calls until ClearCache, so changes to a texture do
 * not reach a picture already copied.
 */
#include "engine/animation/SkinRepacker.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/base/Error.h"

namespace Engine {
namespace {

/// Pictures copied out of textures, kept between repackings of skins that share them.
std::vector<std::pair<Ref<Sprite>, std::shared_ptr<const Picture>>>& Cache() {
    static Immortal<std::vector<std::pair<Ref<Sprite>, std::shared_ptr<const Picture>>>> cache;
    return *cache;
}

// Returns shared ownership, so a caller's pixels survive a cleared cache.
std::shared_ptr<const Picture> PixelsOf(Sprite& sprite, int maxSize) {
    auto& cache = Cache();
    std::erase_if(cache, [](const auto& entry) { return !entry.first; });
    const auto found = std::ranges::find_if(cache, [&](const auto& entry) { return entry.first.Get() == &sprite; });
    // A hit skips the size test below; a picture too large for a smaller limit then makes Pack
    // throw instead.
    if (found != cache.end()) return found->second;
    if (!sprite.texture) throw Error("the picture \"{}\" has no texture", sprite.name());
    const Picture& source = sprite.texture->picture();
    const Rect rect = sprite.rect();
    const int x0 = RoundToInt(rect.x), y0 = RoundToInt(rect.y);
    // At least one pixel each way, even when a thin rectangle rounds to 0.
    Picture pixels{.width = std::max(RoundToInt(rect.width), 1), .height = std::max(RoundToInt(rect.height), 1)};
    if (pixels.width > maxSize || pixels.height > maxSize)
        throw Error("the picture \"{}\" does not fit in a texture of {}x{} pixels", sprite.name(), maxSize, maxSize);
    for (int y = 0; y < pixels.height; ++y) {
        for (int x = 0; x < pixels.width; ++x) {
            // A rectangle that reaches past the texture repeats the texture's edge pixels instead
            // of reading outside it.
            const int sx = std::clamp(x0 + x, 0, source.width - 1), sy = std::clamp(y0 + y, 0, source.height - 1);
            pixels.pixels.push_back(source.At(sx, sy));
        }
    }
    return cache.emplace_back(Ref<Sprite>(sprite), std::make_shared<const Picture>(std::move(pixels))).second;
}

/// One picture's place in the new texture.
struct Placed {
    Ref<Sprite> source;
    std::shared_ptr<const Picture> pixels;
    int x = 0, y = 0;
};

std::vector<Placed> Collect(const Skin& skin, int maxSize) {
    std::vector<Placed> placed;
    for (const auto& [key, attachment] : skin.attachments()) {
        if (!attachment || !attachment->rendering()) continue;
        Sprite& sprite = *attachment->sprite;
        // Attachments that share a sprite share one place in the new texture.
        if (std::ranges::none_of(placed, [&](const Placed& p) { return p.source.Get() == &sprite; }))
            placed.push_back({sprite, PixelsOf(sprite, maxSize)});
    }
    return placed;
}

/// Lays the pictures out in rows, tallest first, each with `padding` pixels around it. False when they overflow.
bool Shelve(std::vector<Placed*>& order, int size, int padding) {
    int x = 0, y = 0, rowHeight = 0;
    for (Placed* item : order) {
        const int width = item->pixels->width + padding, height = item->pixels->height + padding;
        // The row is full, so the next one starts below its tallest picture. With size 16 and
        // padding 2, a 10x10 picture takes a cell of 12; a 4x4 one needs 6, and 12 + 6 is over 16,
        // so it moves to y = 12.
        if (x + width > size) x = 0, y += rowHeight, rowHeight = 0;
        // Tested again after the move, for a picture wider than the whole texture or a row past
        // the bottom. In the example 12 + 6 is over 16 in height too, so 16 fails; at 32 the
        // pictures land at (1, 1) and (13, 1).
        if (x + width > size || y + height > size) return false;
        item->x = x + padding / 2, item->y = y + padding / 2;
        x += width;
        rowHeight = std::max(rowHeight, height);
    }
    return true;
}

int Pack(std::vector<Placed>& placed, const SkinRepacker::Settings& settings) {
    // Pointers are sorted rather than the list itself, so the positions land in the caller's items
    // and their order stays that of the skin.
    std::vector<Placed*> order;
    order.reserve(placed.size());
    for (Placed& item : placed) order.push_back(&item);
    std::ranges::stable_sort(order, std::greater{}, [](const Placed* item) { return item->pixels->height; });
    // Each try lays everything out afresh and overwrites the positions of the one before. With no
    // pictures the first size succeeds and the texture is blank.
    for (int size = 16; size <= settings.maxAtlasSize; size *= 2) {
        if (Shelve(order, size, settings.padding)) return size;
    }
    throw Error("the skin's pictures do not fit in a texture of {0}x{0} pixels", settings.maxAtlasSize);
}

/// Copies each picture to its place, and its edges outwards into the padding around it.
Picture Draw(const std::vector<Placed>& placed, int size, int padding) {
    Picture atlas = Picture::Filled(size, size, {0, 0, 0, 0});
    // Half the padding on each side stays within the picture's own cell, so neighbours never
    // overwrite each other. An odd padding of 3 bleeds by 1 and leaves one clear pixel between
    // cells.
    const int bleed = padding / 2;
    for (const Placed& item : placed) {
        const Picture& pixels = *item.pixels;
        for (int y = -bleed; y < pixels.height + bleed; ++y) {
            for (int x = -bleed; x < pixels.width + bleed; ++x) {
                const int tx = item.x + x, ty = item.y + y;
                if (tx < 0 || ty < 0 || tx >= size || ty >= size) continue;
                atlas.At(tx, ty) = pixels.At(std::clamp(x, 0, pixels.width - 1), std::clamp(y, 0, pixels.height - 1));
            }
        }
    }
    return atlas;
}

Ref<Skin> Rebuild(const Skin& source, const std::string& name, const std::vector<Placed>& placed,
                  const SkinRepacker::Result& made) {
    const Ref<Skin> skin = New<Skin>(name);
    for (const auto& [key, attachment] : source.attachments()) {
        if (!attachment || !attachment->rendering()) {
            skin->SetAttachment(key.first, key.second, attachment);
            continue;
        }
        const auto& picture = attachment->sprite;
        // Found without a test, because Collect took in the same attachments by the same
        // condition. A list from another skin would break this.
        const Placed& item = *std::ranges::find_if(placed, [&](const Placed& p) { return p.source == picture; });
        const Ref<Sprite> sprite = New<Sprite>(
            made.atlas, Rect{static_cast<float>(item.x), static_cast<float>(item.y),
                             static_cast<float>(item.pixels->width), static_cast<float>(item.pixels->height)});
        sprite->SetName(item.source->name());
        sprite->pivot = item.source->pivot;
        sprite->pixelsPerUnit = item.source->pixelsPerUnit;
        // The new sprite goes on a copy, so the source skin goes on showing its old pictures.
        const Ref<Attachment> copy = attachment->Copy();
        copy->sprite = sprite;
        // A picture without a material of its own draws with its renderer's, and goes on doing so from the new
        // texture.
        copy->material = attachment->material ? made.material : nullptr;
        skin->SetAttachment(key.first, key.second, copy);
    }
    return skin;
}

}  // namespace

SkinRepacker::Result SkinRepacker::Repack(const Skin& source, const std::string& name, const Material& materialTemplate,
                                          const Settings& settings) {
    std::vector<Placed> placed = Collect(source, settings.maxAtlasSize);
    const int size = Pack(placed, settings);
    Result made;
    made.atlas = New<Texture>(Draw(placed, size, settings.padding));
    made.atlas->SetName(name);
    // One texture has one filter, so that of the first picture in the skin's order of slot and
    // name serves for all.
    if (!placed.empty() && placed.front().source->texture) made.atlas->filter = placed.front().source->texture->filter;
    made.material = materialTemplate.Copy();
    made.material->SetName(name);
    // Set before Rebuild, which hands this one material to the attachments that had one.
    made.material->texture = made.atlas;
    made.skin = Rebuild(source, name, placed, made);
    if (settings.clearCache) ClearCache();
    return made;
}

void SkinRepacker::ClearCache() { Cache().clear(); }

}  // namespace Engine
