#pragma once

#include <string>
#include <string_view>

namespace XFramework {

/// Wraps texts in the rich-text tags that the console's labels understand.
class RichText {
public:
    /// `hexColor` is the digits after "#".
    static std::string ToColor(std::string_view text, std::string_view hexColor);
    /// `color` is a colour's name or a "#" code.
    static std::string ToColor0(std::string_view text, std::string_view color);
    static std::string ToWhite(std::string_view text) { return ToColor0(text, "white"); }
    static std::string ToBlack(std::string_view text) { return ToColor0(text, "black"); }
    static std::string ToGrey(std::string_view text) { return ToColor0(text, "grey"); }
    static std::string ToYellow(std::string_view text) { return ToColor0(text, "yellow"); }
    static std::string ToOrange(std::string_view text) { return ToColor0(text, "orange"); }
    static std::string ToRed(std::string_view text) { return ToColor0(text, "red"); }
    static std::string ToItalic(std::string_view text);
    static std::string ToBold(std::string_view text);
    static std::string ToSize(std::string_view text, int size);
};

}  // namespace XFramework
