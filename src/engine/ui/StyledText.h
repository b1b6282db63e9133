#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/base/Color.h"

namespace Engine {

/// A text as characters, each with the style that its tags give it.
///
/// The tags are <b>, <i>, <color=red>, <color=#RRGGBBAA> and <size=20>. Each closing tag pairs with the nearest open
/// one of its kind; a tag without a partner is ordinary text.
struct StyledText {
    struct Style {
        bool bold = false;
        bool italic = false;
        std::optional<Color32> color;
        std::optional<int> size;
    };

    struct Character {
        char32_t code;
        /// Its first byte in the source.
        uint32_t source;
        uint32_t style;
    };

    /// Takes time in proportion to the length, whatever the text is.
    void Parse(std::string_view source, bool readTags);

    std::vector<Character> characters;
    std::vector<Style> styles;
};

}  // namespace Engine
