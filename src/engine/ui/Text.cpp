/*
 * Turns a string and its settings into glyph rectangles for the mesh, and tells the layout what
 * size the string would like. Measuring and generating share one generator, which gets the string
 * again only when it is marked stale. GenerateGlyphs records the font generation that its glyphs
 * belong to, and MeshIsStale compares that with the font's present one.
 */
#include "engine/ui/Text.h"

#include "engine/assets/Texture.h"
#include "engine/meta/TypeBuilder.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Font.h"

namespace Engine {

void Text::Describe(TypeBuilder<Text>& type) {
    type.Saved("text", &Text::text, &Text::SetText)
        .Saved(
            "font", [](Text& text) { return text.m_font.Get(); }, [](Text& text, Font* font) { text.SetFont(font); })
        .Saved("fontSize", &Text::fontSize, &Text::SetFontSize)
        .Saved("fontStyle", &Text::fontStyle, &Text::SetFontStyle)
        .Saved("lineSpacing", &Text::lineSpacing, &Text::SetLineSpacing)
        .Saved("alignment", &Text::alignment, &Text::SetAlignment)
        .Saved("richText", &Text::richText, &Text::SetRichText)
        .Saved("wrap", &Text::wrap, &Text::SetWrap)
        .Saved("truncate", &Text::truncate, &Text::SetTruncate)
        .Saved("bestFit", &Text::bestFit, &Text::SetBestFit)
        .Saved("minSize", &Text::minSize, &Text::SetMinSize)
        .Saved("maxSize", &Text::maxSize, &Text::SetMaxSize)
        .Property("preferredWidth", &Text::preferredWidth)
        .Property("preferredHeight", &Text::preferredHeight)
        .Property("pixelsPerUnit", &Text::pixelsPerUnit);
}

void Text::SetText(std::string text) {
    if (text == m_text) return;
    m_text = std::move(text);
    MarkMeshDirty();
    NoteNewSize();
}

Font& Text::font() const { return m_font ? *m_font : Font::standard(); }

void Text::SetFont(Font* font) { Restyle(m_font, Ref<Font>(font)); }

float Text::preferredWidth() {
    TextSettings settings = Settings();
    // Without wrapping or truncation the rectangle does not limit the lines, so the result is the
    // width that the text wants.
    settings.wrap = false;
    settings.truncate = false;
    return generator().Measure(settings).size.x;
}

float Text::preferredHeight() {
    // Wrapping stays as it is set, so the height of a wrapped text depends on the present width of
    // the rectangle, which must be settled first.
    TextSettings settings = Settings();
    settings.truncate = false;
    return generator().Measure(settings).size.y;
}

float Text::pixelsPerUnit() const {
    const Canvas* on = canvas();
    return on ? on->scaleFactor() : 1;
}

Texture* Text::mainTexture() const { return &font().texture(); }

LayoutSize Text::MeasureLayout(int axis) { return {0, axis == 0 ? preferredWidth() : preferredHeight(), -1}; }

TextSettings Text::Settings() const {
    // A copy, so that callers can change the wrapping or size for one measurement. The fields
    // filled in below come from outside m_settings and are read anew on each call.
    TextSettings settings = m_settings;
    settings.font = &font();
    settings.color = color();
    settings.rect = rectTransform().rect();
    settings.pixelsPerUnit = pixelsPerUnit();
    return settings;
}

TextGenerator& Text::generator() {
    if (m_generatorStale) {
        m_generator.SetText(ShownText(), m_richText);
        m_generatorStale = false;
    }
    return m_generator;
}

void Text::GenerateGlyphs() {
    // A font whose picture starts afresh while the glyphs are placed has moved those placed before.
    for (int attempt = 0; attempt < 2; ++attempt) {
        const uint32_t generation = font().generation();
        TextSettings settings = Settings();
        const std::optional<int> size = GlyphSize(settings);
        if (!size) {
            // Recorded though nothing was generated; otherwise MeshIsStale would still report the
            // older generation as out of date.
            m_fontGeneration = generation;
            return;
        }
        settings.fontSize = *size;
        generator().Generate(settings);
        m_fontGeneration = font().generation();
        // An unchanged generation means that the texture places of all the glyphs still hold. If
        // it changed, the second round places them again.
        if (m_fontGeneration == generation) return;
    }
}

std::optional<int> Text::GlyphSize(const TextSettings& settings) {
    return m_bestFit ? BestSize(settings) : settings.fontSize;
}

void Text::AddGlyphs(GraphicMesh& mesh) const {
    for (const TextGenerator::Glyph& glyph : m_generator.glyphs()) mesh.AddRect(glyph.rect, glyph.uv, glyph.color);
}

void Text::BuildMesh(GraphicMesh& mesh) {
    GenerateGlyphs();
    AddGlyphs(mesh);
}

void Text::OnCanvasScaleChanged() { m_generatorStale = true; }

// The font can start its picture afresh after this mesh was built, and the texture coordinates in
// the mesh then no longer match it.
bool Text::MeshIsStale() const { return m_fontGeneration != font().generation(); }

void Text::OnEnable() {
    MaskableGraphic::OnEnable();
    NoteNewSize();
}

void Text::OnDisable() {
    MaskableGraphic::OnDisable();
    // Called directly because NoteNewSize marks the layout only for an active, enabled component,
    // while the layout has to learn that this text is gone.
    MarkLayoutDirty(rectTransform());
}

void Text::NoteNewSize() {
    m_generatorStale = true;
    if (isActiveAndEnabled()) MarkLayoutDirty(rectTransform());
}

int Text::BestSize(TextSettings settings) {
    // The largest size that fits, by halving the range; a text that fits at none takes the smallest.
    int low = std::min(m_minSize, m_maxSize);
    int high = m_maxSize;
    TextGenerator& text = generator();
    settings.fontSize = high;
    if (text.Fits(settings)) return high;
    // `high` is always a size that did not fit, and `low` one that did, or the smallest. From 10
    // to 40, with 23 the largest that fits, it tries 25, 17, 21, 23 and 24 and returns 23.
    while (high - low > 1) {
        settings.fontSize = (low + high) / 2;
        (text.Fits(settings) ? low : high) = settings.fontSize;
    }
    return low;
}

}  // namespace Engine
