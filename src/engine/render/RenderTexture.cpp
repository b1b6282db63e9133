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

void RenderTexture::Describe(TypeBuilder<RenderTexture>& type) {
    type.Constructor<int, int>()
        .Static("GetTemporary", [](int width, int height) { return GetTemporary(width, height); })
        .Static("ReleaseTemporary", &RenderTexture::ReleaseTemporary)
        .Method("Resize", &RenderTexture::Resize)
        .Method("ReadPixels", [](RenderTexture& self) { return New<Texture>(self.ReadPixels()); });
}

Ref<RenderTexture> RenderTexture::GetTemporary(int width, int height, TextureFilter filter) {
    std::vector<Ref<RenderTexture>>& spares = Spares();
    const auto fits = [&](const Ref<RenderTexture>& spare) {
        return spare && spare->width() == width && spare->height() == height;
    };
    if (const auto found = std::ranges::find_if(spares, fits); found != spares.end()) {
        Ref<RenderTexture> texture = std::move(*found);
        spares.erase(found);
        texture->filter = filter;
        return texture;
    }
    Ref<RenderTexture> texture = New<RenderTexture>(width, height);
    texture->filter = filter;
    return texture;
}

void RenderTexture::ReleaseTemporary(const Ref<RenderTexture>& texture) {
    if (!texture || std::ranges::find(Spares(), texture) != Spares().end()) return;
    if (Spares().size() == MostSpares) Spares().erase(Spares().begin());
    Spares().push_back(texture);
}

RenderTexture::RenderTexture(int width, int height) {
    SetDeviceSize(width, height);
    SetName("RenderTexture");
}

void RenderTexture::Resize(int width, int height) {
    if (width == this->width() && height == this->height()) return;
    SetDeviceSize(width, height);
    deviceCopy.reset();
}

Picture RenderTexture::ReadPixels() {
    if (!Display::hasWindow()) Display::Draw();
    Device::BindTarget(*this);
    return Device::ReadPixels(0, 0, width(), height());
}

}  // namespace Engine
