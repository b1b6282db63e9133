#pragma once

#include <optional>
#include <string>

#include "engine/ui/Graphic.h"
#include "engine/ui/Layout.h"
#include "engine/ui/TextGenerator.h"

namespace Engine {

/// Shows a text in its rectangle. Its mesh has one quad for each of the generator's glyphs, in their order.
class Text : public MaskableGraphic, public LayoutSource {
public:
    static void Describe(TypeBuilder<Text>& type);

    const std::string& text() const { return m_text; }
    virtual void SetText(std::string text);

    /// The one that was set, or else the standard font.
    Font& font() const;
    void SetFont(Font* font);
    int fontSize() const { return m_settings.fontSize; }
    void SetFontSize(int size) { Restyle(m_settings.fontSize, ClampSize(size)); }
    FontStyle fontStyle() const { return m_settings.fontStyle; }
    void SetFontStyle(FontStyle style) { Restyle(m_settings.fontStyle, style); }
    float lineSpacing() const { return m_settings.lineSpacing; }
    void SetLineSpacing(float spacing) { Restyle(m_settings.lineSpacing, Clamp(spacing, 0.0f, 100.0f)); }
    Alignment alignment() const { return m_settings.alignment; }
    void SetAlignment(Alignment alignment) { Change(m_settings.alignment, alignment); }
    bool richText() const { return m_richText; }
    void SetRichText(bool rich) { Restyle(m_richText, rich); }
    bool wrap() const { return m_settings.wrap; }
    void SetWrap(bool wrap) { Restyle(m_settings.wrap, wrap); }
    bool truncate() const { return m_settings.truncate; }
    void SetTruncate(bool truncate) { Change(m_settings.truncate, truncate); }

    /// Uses the largest size from `minSize` to `maxSize` at which the whole text fits, in place of `fontSize`.
    bool bestFit() const { return m_bestFit; }
    void SetBestFit(bool fit) { Change(m_bestFit, fit); }
    int minSize() const { return m_minSize; }
    void SetMinSize(int size) { Change(m_minSize, ClampSize(size)); }
    int maxSize() const { return m_maxSize; }
    void SetMaxSize(int size) { Change(m_maxSize, ClampSize(size)); }

    /// Of the longest line when none is wrapped.
    float preferredWidth();
    /// Of all lines, at the rectangle's width.
    float preferredHeight();
    /// Screen pixels for each unit of its canvas.
    float pixelsPerUnit() const;

    /// Of the mesh as it was last built.
    const std::vector<TextGenerator::Glyph>& glyphs() const { return m_generator.glyphs(); }

    Texture* mainTexture() const override;
    LayoutSize MeasureLayout(int axis) override;

protected:
    /// What is set and measured for a `text`; subclasses turn their own markup into tags here.
    virtual std::string ShownText() const { return m_text; }

    /// For the rectangle as it is now, at `fontSize`.
    TextSettings Settings() const;
    /// With the shown text in it.
    TextGenerator& generator();
    /// Sets the shown text, at the best size when that is asked for.
    void GenerateGlyphs();
    /// The size that `GenerateGlyphs` sets the text at: `fontSize`, or the best one. None leaves the glyphs as they
    /// were.
    virtual std::optional<int> GlyphSize(const TextSettings& settings);
    /// Adds a quad for each glyph.
    void AddGlyphs(GraphicMesh& mesh) const;

    void BuildMesh(GraphicMesh& mesh) override;
    bool SnapsToPixels() const override { return true; }
    void OnCanvasScaleChanged() override;
    bool MeshIsStale() const override;
    void OnEnable() override;
    void OnDisable() override;

private:
    static int ClampSize(int size) { return Clamp(size, 1, TextSettings::LargestFontSize); }

    /// Sets a field that the text's size depends on.
    template <class T>
    void Restyle(T& field, const T& value) {
        if (Change(field, value)) NoteNewSize();
    }
    void NoteNewSize();
    int BestSize(TextSettings settings);

    std::string m_text;
    Ref<Font> m_font;
    TextSettings m_settings;
    bool m_richText = true;
    bool m_bestFit = false;
    int m_minSize = 10;
    int m_maxSize = 40;
    TextGenerator m_generator;
    bool m_generatorStale = true;
    /// Of the font's picture, when the glyphs were last placed in it.
    uint32_t m_fontGeneration = 0;
};

}  // namespace Engine
