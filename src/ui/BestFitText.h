#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "engine/ui/Text.h"

/// A text that, with best fit on, tries each font size from its largest down and keeps the first at which every
/// character shows; it tells how many lines that took.
class BestFitText : public Engine::Text {
public:
    static void Describe(Engine::TypeBuilder<BestFitText>& type);

    int32_t VisibleLines() const { return m_visibleLines; }
    void SetVisibleLines(int32_t lines) { m_visibleLines = lines; }

    /// The sizes that the last fit tried, largest first.
    const std::vector<int>& triedSizes() const { return m_triedSizes; }

protected:
    std::optional<int> GlyphSize(const Engine::TextSettings& settings) override;
    void BuildMesh(Engine::GraphicMesh& mesh) override;

private:
    int32_t m_visibleLines = 0;
    std::vector<int> m_triedSizes;
};
