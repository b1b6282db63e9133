/*
 * Manages textures that can be drawn into, with a small pool for short-lived ones. GetTemporary
 * takes a matching spare or makes a new texture and marks it as lent; ReleaseTemporary clears the
 * mark and puts it back in the pool. Resize and ReadPixels work on one texture alone.
 */
#include "engine/render/RenderTexture.h"

#include <algorithm>

#include "engine/meta/TypeBuilder.h"
#include "engine/render/Device.h"
#include "engine/render/Display.h"

namespace Engine {
namespace {

/// Released temporaries, for the next request of their size.
std::vector<Ref<RenderTexture>>& Spares() {
    static Immortal<std::vector<Ref<RenderTexture>>> spares;
    return *spares;
}

/// Enough for a few effects' intermediate pictures at a few sizes.
constexpr size_t MostSpares = 16;

}  // namespace

void RenderTextureDescriptor::Describe(TypeBuilder<RenderTextureDescriptor>& type) {
    type.Constructor<int, int, RenderTextureFormat, int>({1, 1, 0, 24})
        .Saved("width", &RenderTextureDescriptor::width)
        .Saved("height", &RenderTextureDescriptor::height)
        .Saved("format", &RenderTextureDescriptor::format)
        .Saved("depthBufferBits", &RenderTextureDescriptor::depthBufferBits);
}

void RenderTexture::Describe(TypeBuilder<RenderTexture>& type) {
    type.Constructor<int, int>()
        .Property("descriptor", &RenderTexture::descriptor)
        .Property("format", &RenderTexture::format)
        .Property("depthBufferBits", &RenderTexture::depthBufferBits)
        .Method("Resize", &RenderTexture::Resize);
}

Ref<RenderTexture> RenderTexture::GetTemporary(RenderTextureDescriptor descriptor, TextureFilter filter) {
    descriptor.width = std::max(descriptor.width, 1);
    descriptor.height = std::max(descriptor.height, 1);
    // Any depth other than 0 becomes 24, as in the constructor. A request for 16 would otherwise
    // never equal the descriptor of a spare, and the pool would not be reused.
    if (descriptor.depthBufferBits != 0) descriptor.depthBufferBits = 24;
    std::vector<Ref<RenderTexture>>& spares = Spares();
    const auto fits = [&](const Ref<RenderTexture>& spare) { return spare && spare->descriptor() == descriptor; };
    if (const auto found = std::ranges::find_if(spares, fits); found != spares.end()) {
        // Moved out before the erase, which destroys the slot. The filter is not part of the
        // match, so it is set anew for each borrower.
        Ref<RenderTexture> texture = std::move(*found);
        spares.erase(found);
        texture->filter = filter;
        texture->m_lent = true;
        return texture;
    }
    Ref<RenderTexture> texture = New<RenderTexture>(descriptor);
    texture->filter = filter;
    texture->m_lent = true;
    return texture;
}

void RenderTexture::ReleaseTemporary(const Ref<RenderTexture>& texture) {
    // The exchange makes a second release do nothing, so one texture cannot enter the pool twice
    // and be lent to two users. Textures that were never lent are ignored too.
    if (!texture || !std::exchange(texture->m_lent, false)) return;
    // At 16 spares the one released longest ago, at the front, makes room.
    if (Spares().size() == MostSpares) Spares().erase(Spares().begin());
    Spares().push_back(texture);
}

RenderTexture::RenderTexture(const RenderTextureDescriptor& descriptor)
    : m_format(descriptor.format), m_depthBufferBits(descriptor.depthBufferBits != 0 ? 24 : 0) {
    SetDeviceSize(descriptor.width, descriptor.height);
    SetName("RenderTexture");
}

void RenderTexture::Resize(int width, int height) {
    if (width == this->width() && height == this->height()) return;
    SetDeviceSize(width, height);
    // The device copy was made for the old size, so it is dropped; an unchanged size returns above
    // and keeps it.
    deviceCopy.reset();
}

Picture RenderTexture::ReadPixels() {
    if (!Display::hasWindow()) Display::Draw();
    Device::BindTarget(*this);
    return Device::ReadPixels(0, 0, width(), height());
}

}  // namespace Engine
