/*
 * Keeps a picture together with a version number and one rectangle of changes that wait to be
 * taken. Replacing the picture marks all of it as changed, while edits to pixels mark nothing
 * until Apply or ApplyRegion is called. A texture can also have a size without pixels, and then
 * picture(), which pixel reads and writes go through, throws.
 */
#include "engine/assets/Texture.h"

#include <algorithm>

#include "engine/meta/TypeBuilder.h"

namespace Engine {

void Texture::Describe(TypeBuilder<Texture>& type) {
    type.Constructor<int, int>()
        .Static("Decode", &Texture::Decode)
        .Property("width", &Texture::width)
        .Property("height", &Texture::height)
        .Saved("filter", &Texture::filter)
        .Saved("wrap", &Texture::wrap);
}

Ref<Texture> Texture::Decode(std::string_view bytes) { return New<Texture>(Picture::Decode(bytes)); }

Texture& Texture::white() {
    static Immortal<Ref<Texture>> texture;
    if (!*texture) *texture = New<Texture>(Picture::Filled(1, 1, Color32::From(Color::white())));
    return **texture;
}

Texture::Texture(int width, int height) : m_picture(Picture::Filled(width, height, Color32::From(Color::clear()))) {}

Texture::Texture(Picture picture) { SetPicture(std::move(picture)); }

const Picture& Texture::picture() const {
    if (!isReadable()) throw Error("the texture \"{}\" has no pixels to read or write", name());
    return m_picture;
}

Picture& Texture::EditPicture() { return const_cast<Picture&>(picture()); }

void Texture::SetPicture(Picture picture) {
    Picture::CheckSize(picture.width, picture.height);
    m_picture = std::move(picture);
    Apply();
}

Color Texture::GetPixel(int x, int y) const {
    // In a picture 4 pixels wide, x = 9 reads column 3 and x = -2 reads column 0.
    return picture().At(Clamp(x, 0, width() - 1), Clamp(y, 0, height() - 1)).ToColor();
}

void Texture::SetPixel(int x, int y, Color color) {
    // Fetched before the bounds check, so a texture without pixels throws even for a position
    // outside it.
    Picture& target = EditPicture();
    if (x >= 0 && x < width() && y >= 0 && y < height()) target.At(x, y) = Color32::From(color);
}

void Texture::SetDeviceSize(int width, int height) {
    Picture::CheckSize(width, height);
    // The empty pixel list is what makes isReadable() false.
    m_picture = {width, height, {}};
    Apply();
}

void Texture::ApplyRegion(int x, int y, int width, int height) {
    // The version rises even when the region turns out to be empty after clipping.
    ++m_version;
    const int left = std::max(x, 0), bottom = std::max(y, 0);
    const int right = std::min(x + width, this->width()), top = std::min(y + height, this->height());
    if (right <= left || top <= bottom) return;
    if (m_changed.empty()) {
        m_changed = {left, bottom, right - left, top - bottom};
        return;
    }
    // One rectangle covers both changes, including pixels between them that did not change. A
    // waiting {2, 2, 3, 3} and a new {4, 0, 4, 4} become {2, 0, 6, 5}.
    const int unionLeft = std::min(left, m_changed.x), unionBottom = std::min(bottom, m_changed.y);
    const int unionRight = std::max(right, m_changed.x + m_changed.width);
    const int unionTop = std::max(top, m_changed.y + m_changed.height);
    m_changed = {unionLeft, unionBottom, unionRight - unionLeft, unionTop - unionBottom};
}

void Texture::End() {
    // Lets go of the device copy when the texture ends, without waiting for the object's
    // destructor.
    deviceCopy.reset();
    Asset::End();
}

}  // namespace Engine
