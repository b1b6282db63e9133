#pragma once

#include <string>
#include <string_view>

#include "engine/base/Color.h"

namespace XFramework::Extension {

/// Colours as HTML texts, and setters that change the colour that they are given.
class ColorExtension {
public:
    using Color = Engine::Color;

    /// Upper-case hexadecimal digits without "#": six, and eight with the alpha.
    static std::string ToHtmlStringRGB(const Color& color);
    static std::string ToHtmlStringRGBA(const Color& color);

    /// Reads "#RGB", "#RGBA", "#RRGGBB", "#RRGGBBAA" or a colour's name. A text that is none of these is logged, and
    /// leaves the colour as it was.
    static void SetValue(Color& color, std::string_view htmlString);
    static void Copy(Color& color, const Color& source) { color = source; }
    // From 0 to 255, and from 0 to 1. Without an alpha, the colour keeps its own.
    static void SetValue(Color& color, int r, int g, int b);
    static void SetValue(Color& color, int r, int g, int b, int a);
    static void SetValue(Color& color, float r, float g, float b);
    static void SetValue(Color& color, float r, float g, float b, float a);
};

}  // namespace XFramework::Extension
