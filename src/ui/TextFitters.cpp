/*
 * Sizes rectangles from the preferred size of a text, measured afresh at each fit.
 */
#include "ui/TextFitters.h"

#include <cmath>

#include "engine/meta/TypeBuilder.h"
#include "engine/world/RectTransform.h"
#include "engine/world/SceneObject.h"
#include "ui/RequiredComponent.h"

namespace XFramework {

void ImageFit::Describe(Engine::TypeBuilder<ImageFit>& type) { type.Saved("m_Text", &ImageFit::m_Text); }

void ImageFit::LateUpdate() {
    if (!m_Text) return;
    const float height = m_Text->preferredHeight() + 10;
    m_RectTransform->SetSizeDelta({m_RectTransform->sizeDelta().x, height});
}

}  // namespace XFramework

void TextBoxSizeAdapt::Describe(Engine::TypeBuilder<TextBoxSizeAdapt>&) {}

void TextBoxSizeAdapt::Update() {
    if (++nm < FramesBetweenFits) return;
    nm = 0;
    auto& text = XFramework::UI::RequiredComponent<Engine::Text>(*this);
    // Two whole widths are added before rounding down: a preferred width of 1000 gives 2060 / 530
    // = 3.88, so 3 lines and a height of 108. An empty text of width 0 still gets 2 lines.
    const float lines = std::floor((text.preferredWidth() + 2 * BoxWidth) / BoxWidth);
    rectTransform().SetSizeDelta({BoxWidth, LineHeight * lines});
}
