/*
 * Turns PNG and JPEG bytes into RGBA pixels, and pixels back into PNG, through libpng and
 * TurboJPEG. Both decoders learn the size from the header and have it checked before they allocate
 * pixels, and both flip the rows so that the bottom one comes first. Failures of either library
 * become an `Error`.
 */
#include "engine/assets/Picture.h"

#include <png.h>
#include <turbojpeg.h>

#include <memory>

#include "engine/base/Error.h"

namespace Engine {
namespace {

// The libraries write straight into the `Color32` array, so its layout must be the four bytes red,
// green, blue and alpha.
constexpr int BytesPerPixel = sizeof(Color32);

struct PngImage : png_image {
    // libpng wants the structure zeroed and its version set before the first call.
    PngImage() : png_image{} { version = PNG_IMAGE_VERSION; }
    PngImage(const PngImage&) = delete;
    PngImage& operator=(const PngImage&) = delete;
    ~PngImage() { png_image_free(this); }

    /// Negative, since the file has its top row first.
    png_int_32 stride() const { return -static_cast<png_int_32>(width) * BytesPerPixel; }
    void Check(int succeeded) const {
        if (!succeeded) throw Error("bad PNG picture: {}", message);
    }
};

Picture DecodePng(std::string_view bytes) {
    PngImage image;
    image.Check(png_image_begin_read_from_memory(&image, bytes.data(), bytes.size()));
    // Checked as 64-bit numbers, before the casts to `int` below could turn a huge width negative.
    Picture::CheckSize(image.width, image.height);
    Picture picture = Picture::Filled(static_cast<int>(image.width), static_cast<int>(image.height), {});
    // Reading the header stored the file's own format here; replacing it makes libpng convert to
    // RGBA.
    image.format = PNG_FORMAT_RGBA;
    // 16-bit files that do not state their encoding are taken as sRGB instead of linear.
    image.flags |= PNG_IMAGE_FLAG_16BIT_sRGB;
    image.Check(png_image_finish_read(&image, nullptr, picture.pixels.data(), image.stride(), nullptr));
    return picture;
}

Picture DecodeJpeg(std::string_view bytes) {
    // The deleter frees the decoder also when a check throws.
    const std::unique_ptr<void, int (*)(tjhandle)> decoder(tjInitDecompress(), &tjDestroy);
    const auto check = [&](int status) {
        if (status != 0) throw Error("bad JPEG picture: {}", tjGetErrorStr2(decoder.get()));
    };
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
    int width = 0, height = 0, subsampling = 0, colorSpace = 0;
    check(tjDecompressHeader3(decoder.get(), data, bytes.size(), &width, &height, &subsampling, &colorSpace));
    Picture picture = Picture::Filled(width, height, {});
    // A pitch of 0 means rows without gaps. The scan limit makes a progressive file with an
    // excessive number of scans fail instead of taking very long.
    check(tjDecompress2(decoder.get(), data, bytes.size(), &picture.pixels.front().r, width, 0, height, TJPF_RGBA,
                        TJFLAG_BOTTOMUP | TJFLAG_LIMITSCANS));
    return picture;
}

}  // namespace

// Both limits count: 16384 by 1024 is just allowed, while 16384 by 1025 has too many pixels.
void Picture::CheckSize(int64_t width, int64_t height) {
    if (width < 1 || height < 1 || width > LongestSide || height > LongestSide || width * height > MostPixels) {
        throw Error("a picture cannot have {} by {} pixels", width, height);
    }
}

Picture Picture::Filled(int width, int height, Color32 color) {
    CheckSize(width, height);
    return {width, height, std::vector<Color32>(static_cast<size_t>(width) * height, color)};
}

Picture Picture::Decode(std::string_view bytes) {
    if (bytes.starts_with("\x89PNG")) return DecodePng(bytes);
    if (bytes.starts_with("\xFF\xD8\xFF")) return DecodeJpeg(bytes);
    throw Error("not a PNG or JPEG picture");
}

std::string Picture::EncodePng() const {
    CheckSize(width, height);
    PngImage image;
    image.width = width;
    image.height = height;
    image.format = PNG_FORMAT_RGBA;
    // Reserves the largest size the PNG could need; `size` goes in as the capacity and comes back
    // as the bytes written, to which the text is then cut.
    std::string bytes(PNG_IMAGE_PNG_SIZE_MAX(image), '\0');
    png_alloc_size_t size = bytes.size();
    image.Check(png_image_write_to_memory(&image, bytes.data(), &size, 0, pixels.data(), image.stride(), nullptr));
    bytes.resize(size);
    return bytes;
}

}  // namespace Engine
