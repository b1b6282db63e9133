#pragma once

#include "engine/base/Color.h"
#include "engine/base/Math.h"
#include "engine/ui/Alignment.h"

namespace Engine {

class Font;

enum class FontStyle { Normal = 0, Bold = 1, Italic = 2, BoldAndItalic = 3 };

/// How a text is set into a rectangle.
struct TextSettings {
    static constexpr int LargestFontSize = 500;

    Font* font = nullptr;
    int fontSize = 14;
    FontStyle fontStyle = FontStyle::Normal;
    Color color = Color::white();
    /// A multiple of the font's own line height.
    float lineSpacing = 1;
    Alignment alignment = Alignment::UpperLeft;
    /// Whether lines break at the rectangle's width.
    bool wrap = true;
    /// Whether lines that do not fit the rectangle's height are left out. The first line always shows.
    bool truncate = true;
    Rect rect;
    /// Screen pixels for each unit: glyphs are drawn at that resolution, on whole pixels.
    float pixelsPerUnit = 1;
};

}  // namespace Engine
