#pragma once

#include "engine/ui/Text.h"

namespace XFramework::UI {

/// A one-line text that, when it is wider than its parent, rests, scrolls left until its end shows, rests, jumps
/// back and starts again. A narrower one stays centred in its parent.
class ScrollText : public Engine::Text {
public:
    static void Describe(Engine::TypeBuilder<ScrollText>& type);

    /// Measures the line again when it changes.
    void SetText(std::string text) override;

    bool scrolls() const { return m_needScroll; }
    /// How much wider the text is than its parent.
    float sizeDif() const { return m_sizeDif; }

    /// Units per second.
    int32_t moveSpeed = 20;
    /// Seconds of each rest.
    float waitTime = 1;

protected:
    void Start() override { Measure(); }

private:
    /// Less than this much hidden is not worth scrolling for.
    static constexpr float LeastOverflow = 5;

    void Update() override;
    void Measure();
    /// Left-aligned in the parent when scrolling, else centred.
    void Place(bool scrolling);

    bool m_isMove = false;
    float m_waitTimeCount = 0;
    float m_sizeDif = 0;
    bool m_needScroll = false;
};

}  // namespace XFramework::UI
