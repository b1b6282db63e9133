#include "ui/BestFitText.h"

#include "engine/meta/TypeBuilder.h"

void BestFitText::Describe(Engine::TypeBuilder<BestFitText>& type) {
    type.Property("VisibleLines", &BestFitText::VisibleLines, &BestFitText::SetVisibleLines);
}

std::optional<int> BestFitText::GlyphSize(const Engine::TextSettings& settings) {
    m_triedSizes.clear();
    if (!bestFit()) return settings.fontSize;
    // From the largest size down, one step at a time: the first at which nothing is left out wins. A range that is
    // upside down tries nothing, and the glyphs stay as they were.
    Engine::TextSettings trial = settings;
    std::optional<int> chosen;
    for (int size = maxSize(); size >= minSize(); --size) {
        trial.fontSize = size;
        m_triedSizes.push_back(size);
        chosen = size;
        if (generator().Fits(trial)) break;
    }
    return chosen;
}

void BestFitText::BuildMesh(Engine::GraphicMesh& mesh) {
    GenerateGlyphs();
    AddGlyphs(mesh);
    m_visibleLines = generator().lineCount();
}
