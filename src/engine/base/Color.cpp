#include "engine/base/Color.h"

#include <fmt/core.h>

#include <charconv>
#include <utility>

#include "engine/base/Strings.h"

namespace Engine {
namespace {

constexpr std::pair<std::string_view, std::string_view> NamedColors[] = {
    {"aqua", "00ffff"},   {"black", "000000"},   {"blue", "0000ff"},   {"brown", "a52a2a"},  {"cyan", "00ffff"},
    {"gray", "808080"},   {"green", "008000"},   {"grey", "808080"},   {"lime", "00ff00"},   {"maroon", "800000"},
    {"navy", "000080"},   {"magenta", "ff00ff"}, {"olive", "808000"},  {"orange", "ffa500"}, {"purple", "800080"},
    {"red", "ff0000"},    {"fuchsia", "ff00ff"}, {"silver", "c0c0c0"}, {"teal", "008080"},   {"white", "ffffff"},
    {"yellow", "ffff00"},
};

std::optional<Color> FromDigits(std::string_view digits) {
    const size_t count = digits.size();
    if (count != 3 && count != 4 && count != 6 && count != 8) return {};
    const size_t width = count <= 4 ? 1 : 2;
    uint8_t channels[] = {0, 0, 0, 255};
    for (size_t i = 0; i < count / width; ++i) {
        const char* first = digits.data() + i * width;
        if (std::from_chars(first, first + width, channels[i], 16).ptr != first + width) return {};
        if (width == 1) channels[i] *= 17;
    }
    return Color32{channels[0], channels[1], channels[2], channels[3]}.ToColor();
}

}  // namespace

std::optional<Color> Color::FromHtml(std::string_view text) {
    if (text.starts_with('#')) return FromDigits(text.substr(1));
    const std::string lower = ToLower(text);
    for (const auto& [name, digits] : NamedColors) {
        if (name == lower) return FromDigits(digits);
    }
    return {};
}

std::string Color::ToHex() const {
    const Color32 bytes = Color32::From(*this);
    return fmt::format("{:02X}{:02X}{:02X}{:02X}", bytes.r, bytes.g, bytes.b, bytes.a);
}

}  // namespace Engine
