#pragma once

#include "engine/ui/Text.h"

namespace XFramework {

/// Keeps its height 10 units above the preferred height of a text, late in each frame; the width stays.
class ImageFit : public Engine::Component {
public:
    static void Describe(Engine::TypeBuilder<ImageFit>& type);

    Engine::Ref<Engine::Text> m_Text;
    Engine::Ref<Engine::RectTransform> m_RectTransform;

protected:
    void Awake() override { m_RectTransform = &rectTransform(); }

private:
    void LateUpdate() override;
};

}  // namespace XFramework

/// Every fifth frame, sizes its box to 530 units wide and as many 36-unit lines as the text on its object needs,
/// with a line to spare.
class TextBoxSizeAdapt : public Engine::Component {
public:
    static void Describe(Engine::TypeBuilder<TextBoxSizeAdapt>& type);

    /// Frames since the last fit.
    int32_t nm = 0;

private:
    static constexpr float BoxWidth = 530;
    static constexpr float LineHeight = 36;
    static constexpr int32_t FramesBetweenFits = 5;

    void Update() override;
};
