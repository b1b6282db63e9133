#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/ui/GraphicMesh.h"
#include "engine/ui/StyledText.h"
#include "engine/ui/TextSettings.h"

namespace Engine {

/// Sets a text into a rectangle, in time that is linear in its length. Latin text breaks after blanks and hyphens,
/// Chinese text between any two characters that punctuation does not tie together. All results are in the units of
/// the settings' rectangle.
class TextGenerator {
public:
    /// Whatever comes after this many glyphs is measured, but not drawn.
    static constexpr size_t MostGlyphs = 1 << 16;

    /// One drawn character. Tags, blanks and line feeds have none.
    struct Glyph {
        Rect rect;
        Rect uv;
        Color32 color;
        /// The character's first byte in the source text.
        uint32_t source;
        uint32_t line;
    };

    struct Extent {
        Vector2 size;
        int lineCount = 0;
        /// False when lines were left out.
        bool complete = true;
    };

    /// Takes the text that the other operations work on. Giving the same one again costs only the comparison.
    void SetText(std::string_view text, bool richText);

    /// The room that the text takes. It draws nothing, and leaves the glyphs as they are.
    Extent Measure(const TextSettings& settings);
    /// Whether all of the text lies inside the rectangle.
    bool Fits(TextSettings settings);

    /// Replaces the glyphs.
    void Generate(const TextSettings& settings);
    const std::vector<Glyph>& glyphs() const { return m_glyphs; }
    /// Of the last `Generate`.
    int lineCount() const { return m_lineCount; }

private:
    /// Lengths are in pixels.
    struct Line {
        uint32_t begin = 0;
        uint32_t end = 0;
        float width = 0;
        float ascent = 0;
        float descent = 0;
        /// Down from the top of the first line.
        float baseline = 0;
    };
    class Metrics;

    Extent BreakLines(const Metrics& metrics);
    Line TakeLine(const Metrics& metrics, uint32_t begin) const;
    /// Where the line that starts at `begin` ends: at a line feed, at the end of the text, or where it wraps.
    static uint32_t LineEnd(const Metrics& metrics, uint32_t begin);
    /// The width that the line's ink takes, and the height of its tallest character.
    static void MeasureLine(const Metrics& metrics, Line& line);
    void AddGlyphs(const Metrics& metrics, uint32_t lineIndex, Vector2 pen);

    std::string m_source;
    bool m_richText = false;
    StyledText m_text;
    std::vector<Line> m_lines;
    std::vector<Glyph> m_glyphs;
    int m_lineCount = 0;
};

}  // namespace Engine
