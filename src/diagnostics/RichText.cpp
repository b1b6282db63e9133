/*
 * Builds each tag by putting the text in unchanged, so wrappers can be nested: ToBold around
 * ToWhite gives a bold tag with the colour tag inside it.
 */
#include "diagnostics/RichText.h"

#include <fmt/format.h>

namespace XFramework {

std::string RichText::ToColor(std::string_view text, std::string_view hexColor) {
    return fmt::format("<color=#{}>{}</color>", hexColor, text);
}

std::string RichText::ToColor0(std::string_view text, std::string_view color) {
    return fmt::format("<color={}>{}</color>", color, text);
}

std::string RichText::ToItalic(std::string_view text) { return fmt::format("<i>{}</i>", text); }
std::string RichText::ToBold(std::string_view text) { return fmt::format("<b>{}</b>", text); }
std::string RichText::ToSize(std::string_view text, int size) { return fmt::format("<size={}>{}</size>", size, text); }

}  // namespace XFramework
