/*
 * Turns styled characters into lines, and lines into placed quads. `SetText` parses the text;
 * `Measure`, `Fits` and `Generate` then wrap it with their settings in a `Metrics` and run
 * `BreakLines`, which refills `m_lines`. Only `Generate` goes on to make glyphs from those lines,
 * so it has to do so before another measurement replaces them. Lines are worked out in pixels,
 * downwards from the top of the first one; sizes and quads are divided by the pixels per unit at
 * the end, and quads are turned to a y axis that points up.
 */
#include "engine/ui/TextGenerator.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/Font.h"

namespace Engine {
namespace {

/// Room for rounding when a line is measured against its width.
constexpr float Slack = 0.01f;

bool IsBlank(char32_t c) { return c == U' ' || c == U'\t' || c == U'\u3000'; }

// Covers the East Asian blocks, from radicals and kana through the ideographs, Hangul syllables
// and full-width forms to the ideographs beyond U+20000.
bool IsWide(char32_t c) {
    return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7AF) || (c >= 0xF900 && c <= 0xFAFF) ||
           (c >= 0xFF00 && c <= 0xFFEF) || c >= 0x20000;
}

constexpr std::u32string_view Closing =
    U",.;:!?)]}%\u3001\u3002\uFF0C\uFF0E\uFF1B\uFF1A\uFF01\uFF1F\uFF09\uFF3D\uFF5D"
    U"\u3009\u300B\u300D\u300F\u3011\u3015\u3017\u2019\u201D\u2026\u00B7\u30FB";
constexpr std::u32string_view Opening = U"([{\uFF08\uFF3B\uFF5B\u3008\u300A\u300C\u300E\u3010\u3014\u3016\u2018\u201C";

bool IsClosing(char32_t c) { return Closing.find(c) != std::u32string_view::npos; }
bool IsOpening(char32_t c) { return Opening.find(c) != std::u32string_view::npos; }

/// Whether a line may end between these two characters. Latin breaks after blanks and hyphens; Chinese between
/// any two characters, except before closing punctuation and after opening punctuation.
bool CanBreakBetween(char32_t before, char32_t after) {
    // The order of the tests matters. Asking about `after` first keeps a blank on the line that it
    // follows: in "a b" there is no break between "a" and the blank, but there is one between the
    // blank and "b". It also keeps a closing mark from starting a line even when a blank stands
    // before it.
    if (IsBlank(after) || IsClosing(after)) return false;
    if (IsBlank(before) || before == U'-') return true;
    if (IsOpening(before)) return false;
    return IsWide(before) || IsWide(after);
}

bool IsBold(FontStyle style) { return style == FontStyle::Bold || style == FontStyle::BoldAndItalic; }
bool IsItalic(FontStyle style) { return style == FontStyle::Italic || style == FontStyle::BoldAndItalic; }

}  // namespace

/// The size, style and colour of each character, in pixels.
class TextGenerator::Metrics {
public:
    // Keeps references to the settings and the text, so it must not outlive either. A scale of
    // zero or less becomes 1, because results are divided by it. `basePixels` is computed from
    // `pixelsPerUnit` and therefore has to stay declared after it.
    Metrics(const TextSettings& settings, const StyledText& text)
        : settings(settings),
          text(text),
          font(settings.font ? *settings.font : Font::standard()),
          pixelsPerUnit(settings.pixelsPerUnit > 0 ? settings.pixelsPerUnit : 1),
          basePixels(PixelsFor(settings.fontSize)) {}

    char32_t Code(uint32_t i) const { return text.characters[i].code; }
    uint32_t Count() const { return static_cast<uint32_t>(text.characters.size()); }
    const StyledText::Style& StyleOf(uint32_t i) const { return text.styles[text.characters[i].style]; }

    int Pixels(uint32_t i) const {
        const std::optional<int>& size = StyleOf(i).size;
        return size ? PixelsFor(*size) : basePixels;
    }
    float Advance(uint32_t i) const {
        const char32_t code = Code(i);
        return code == U'\n' ? 0 : font.Advance(code) * static_cast<float>(Pixels(i));
    }
    float Ascent(int pixels) const { return font.ascent() * static_cast<float>(pixels); }
    float Descent(int pixels) const { return font.descent() * static_cast<float>(pixels); }

    // Tags can add bold or italic to the style of the settings, but cannot take it away.
    FontStyle FontStyleOf(uint32_t i) const {
        const StyledText::Style& style = StyleOf(i);
        const bool bold = style.bold || IsBold(settings.fontStyle);
        const bool italic = style.italic || IsItalic(settings.fontStyle);
        return bold && italic ? FontStyle::BoldAndItalic
               : bold         ? FontStyle::Bold
               : italic       ? FontStyle::Italic
                              : FontStyle::Normal;
    }
    Color32 ColorOf(uint32_t i) const { return StyleOf(i).color.value_or(Color32::From(settings.color)); }

    float width() const { return settings.rect.width * pixelsPerUnit; }
    float height() const { return settings.rect.height * pixelsPerUnit; }

    const TextSettings& settings;
    const StyledText& text;
    Font& font;
    const float pixelsPerUnit;
    const int basePixels;

private:
    // Whole pixels, and at least one: size 13 at 1.5 pixels per unit is 19.5 and gives 20, while a
    // size that rounds to 0 gives 1.
    int PixelsFor(int size) const {
        return std::max(1, static_cast<int>(std::lround(static_cast<float>(size) * pixelsPerUnit)));
    }
};

void TextGenerator::SetText(std::string_view text, bool richText) {
    // An empty text equals the initial `m_source`, so the test for styles makes sure that it is
    // parsed too while there are none.
    if (text == m_source && richText == m_richText && !m_text.styles.empty()) return;
    m_source.assign(text);
    m_richText = richText;
    m_text.Parse(m_source, richText);
}

TextGenerator::Extent TextGenerator::Measure(const TextSettings& settings) {
    const Metrics metrics(settings, m_text);
    return BreakLines(metrics);
}

bool TextGenerator::Fits(TextSettings settings) {
    // On this copy of the settings, truncation makes `BreakLines` stop at the first line that goes
    // below the rectangle. The sizes still need comparing, since the first line is kept however
    // tall it is, and an unwrapped line or a single wide character can exceed the width.
    settings.truncate = true;
    const Extent extent = Measure(settings);
    return extent.complete && extent.size.x <= settings.rect.width + Slack &&
           extent.size.y <= settings.rect.height + Slack;
}

void TextGenerator::Generate(const TextSettings& settings) {
    const Metrics metrics(settings, m_text);
    const Extent extent = BreakLines(metrics);
    m_glyphs.clear();
    m_lineCount = extent.lineCount;
    const float ppu = metrics.pixelsPerUnit;
    const float spareY = metrics.height() - extent.size.y * ppu;
    // Rounded so that lines start on whole pixels: with 39 spare pixels and half of them before
    // the text, 19.5 becomes 20. The spare room is negative when the text is larger than the
    // rectangle.
    const float top = std::round(spareY * SpareRoomBefore(settings.alignment, 1));
    for (uint32_t i = 0; i < m_lines.size(); ++i) {
        const float spareX = metrics.width() - m_lines[i].width;
        AddGlyphs(metrics, i, {std::round(spareX * SpareRoomBefore(settings.alignment, 0)), top});
    }
}

TextGenerator::Extent TextGenerator::BreakLines(const Metrics& metrics) {
    m_lines.clear();
    Extent extent;
    const uint32_t count = metrics.Count();
    if (count == 0) return extent;
    float widest = 0;
    float bottom = 0;
    for (uint32_t begin = 0;;) {
        Line line = TakeLine(metrics, begin);
        if (m_lines.empty()) {
            line.baseline = line.ascent;
        } else {
            const Line& previous = m_lines.back();
            // With an ascent of 12 and a descent of 3, baselines lie at 12, 27 and 42; at a line
            // spacing of 2 they lie at 12 and 42. The spacing does not move the first line.
            line.baseline = previous.baseline + (previous.descent + line.ascent) * metrics.settings.lineSpacing;
        }
        const float lineBottom = line.baseline + line.descent;
        // Tested before the line is added, so that a line left out counts neither in the size nor
        // in the number of lines.
        if (metrics.settings.truncate && !m_lines.empty() && lineBottom > metrics.height() + Slack) {
            extent.complete = false;
            break;
        }
        widest = std::max(widest, line.width);
        bottom = lineBottom;
        m_lines.push_back(line);

        uint32_t next = line.end;
        // A line feed belongs to neither line and is stepped over. One at the very end still opens
        // an empty last line: "a\n" gives two lines, the second beginning at `count`.
        const bool lineFeed = next < count && metrics.Code(next) == U'\n';
        if (lineFeed) ++next;
        if (next >= count && !lineFeed) break;
        begin = next;
    }
    extent.lineCount = static_cast<int>(m_lines.size());
    extent.size = Vector2(widest, bottom) / metrics.pixelsPerUnit;
    return extent;
}

TextGenerator::Line TextGenerator::TakeLine(const Metrics& metrics, uint32_t begin) const {
    Line line{begin, LineEnd(metrics, begin)};
    MeasureLine(metrics, line);
    return line;
}

uint32_t TextGenerator::LineEnd(const Metrics& metrics, uint32_t begin) {
    const uint32_t count = metrics.Count();
    const bool wrap = metrics.settings.wrap;
    const float room = metrics.width() + Slack;
    uint32_t lastBreak = begin;
    float x = 0;
    uint32_t i = begin;
    for (; i < count && metrics.Code(i) != U'\n'; ++i) {
        const char32_t code = metrics.Code(i);
        if (i > begin && CanBreakBetween(metrics.Code(i - 1), code)) lastBreak = i;
        const float advance = metrics.Advance(i);
        // A blank cannot overflow, and the first character is taken whatever its width, so that
        // `BreakLines` moves forward. With room for 50 pixels and 10 for each character, "abc def"
        // overflows at "e"; the last break was noted at "d", so the line is "abc " and the next
        // starts with "def".
        if (wrap && i > begin && !IsBlank(code) && x + advance > room) {
            // Back to the last place where the line may end; a word longer than the line is cut where it overflows.
            return lastBreak > begin ? lastBreak : i;
        }
        x += advance;
    }
    return i;
}

void TextGenerator::MeasureLine(const Metrics& metrics, Line& line) {
    const uint32_t count = metrics.Count();
    // Blanks where a line wraps take no room, so that the wrapped line aligns on its last word. Blanks before a line
    // feed or at the end of the text were written to be seen, and keep their width.
    const bool wrapped = line.end < count && metrics.Code(line.end) != U'\n';
    uint32_t inkEnd = line.end;
    while (wrapped && inkEnd > line.begin && IsBlank(metrics.Code(inkEnd - 1))) --inkEnd;
    int tallest = 0;
    for (uint32_t c = line.begin; c < line.end; ++c) {
        if (c < inkEnd) line.width += metrics.Advance(c);
        // Blanks that were cut from the width still count for the height.
        tallest = std::max(tallest, metrics.Pixels(c));
    }
    // An empty line has the height of the line feed that ends it, or of the base size at the end
    // of the text.
    if (tallest == 0) tallest = line.begin < count ? metrics.Pixels(line.begin) : metrics.basePixels;
    line.ascent = metrics.Ascent(tallest);
    line.descent = metrics.Descent(tallest);
}

void TextGenerator::AddGlyphs(const Metrics& metrics, uint32_t lineIndex, Vector2 pen) {
    const Line& line = m_lines[lineIndex];
    const Rect& rect = metrics.settings.rect;
    const float ppu = metrics.pixelsPerUnit;
    // Turns the distance from the top into a height: with `yMax` 100, a pen at 0, a baseline at
    // 12.4 and 2 pixels per unit, this is 100 - 12 / 2 = 94.
    const float baseline = rect.yMax() - (pen.y + std::round(line.baseline)) / ppu;
    float x = pen.x;
    for (uint32_t i = line.begin; i < line.end && m_glyphs.size() < MostGlyphs; ++i) {
        const char32_t code = metrics.Code(i);
        const float advance = metrics.Advance(i);
        if (!IsBlank(code)) {
            const Font::Picture picture = metrics.font.PictureOf(code, metrics.Pixels(i), metrics.FontStyleOf(i));
            if (picture.rect.width > 0) {
                // Only the quad's place is rounded, while `x` keeps its fraction, so errors do not
                // add up: advances of 7.4 put characters at 0, 7 and 15.
                const Rect place{rect.x + (std::round(x) + picture.rect.x) / ppu, baseline + picture.rect.y / ppu,
                                 picture.rect.width / ppu, picture.rect.height / ppu};
                m_glyphs.push_back(
                    {place, picture.uv, metrics.ColorOf(i), metrics.text.characters[i].source, lineIndex});
            }
        }
        x += advance;
    }
}

}  // namespace Engine
