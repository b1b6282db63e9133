/*
 * Writes colours as hexadecimal text and overwrites a colour in place from text, whole numbers or
 * fractions. The numeric setters do not clamp their channels.
 */
#include "util/ColorExtension.h"

#include "engine/base/Log.h"

namespace XFramework::Extension {
namespace {

// The cast comes before the division, which would otherwise drop the fraction: 51 gives 0.2, not
// 0.
float FromByte(int channel) { return static_cast<float>(channel) / 255; }

}  // namespace

std::string ColorExtension::ToHtmlStringRGB(const Color& color) { return color.ToHex().substr(0, 6); }

std::string ColorExtension::ToHtmlStringRGBA(const Color& color) { return color.ToHex(); }

void ColorExtension::SetValue(Color& color, std::string_view htmlString) {
    if (const std::optional<Color> parsed = Color::FromHtml(htmlString)) {
        color = *parsed;
    } else {
        Engine::Log::Error("html string {} parse to color failed.", htmlString);
    }
}

// The argument types choose the scale: 1, 1, 1 lands here and is nearly black, while 1.0f, 1.0f,
// 1.0f is white.
void ColorExtension::SetValue(Color& color, int r, int g, int b) {
    color = {FromByte(r), FromByte(g), FromByte(b), color.a};
}

void ColorExtension::SetValue(Color& color, int r, int g, int b, int a) {
    color = {FromByte(r), FromByte(g), FromByte(b), FromByte(a)};
}

void ColorExtension::SetValue(Color& color, float r, float g, float b) { color = {r, g, b, color.a}; }

void ColorExtension::SetValue(Color& color, float r, float g, float b, float a) { color = {r, g, b, a}; }

}  // namespace XFramework::Extension
