#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Color.h"

namespace Engine {

/// Pixels as plain data, row after row from the bottom up. Any thread may use one.
struct Picture {
    static constexpr int LongestSide = 16384;
    static constexpr int64_t MostPixels = int64_t{4096} * 4096;

    /// Throws for a size that no picture may have.
    static void CheckSize(int64_t width, int64_t height);
    static Picture Filled(int width, int height, Color32 color);

    /// Reads a PNG or a JPEG file. Throws for anything else, and for a damaged one.
    static Picture Decode(std::string_view bytes);
    std::string EncodePng() const;

    Color32& At(int x, int y) { return pixels[static_cast<size_t>(y) * width + x]; }
    Color32 At(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }

    bool operator==(const Picture&) const = default;

    int width = 0;
    int height = 0;
    std::vector<Color32> pixels;
};

}  // namespace Engine
