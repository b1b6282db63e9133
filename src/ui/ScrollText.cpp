/*
 * Scrolls a line of text that does not fit its parent. Measure decides whether it overflows and
 * puts it back at its start; Update then alternates between waiting and moving, with m_isMove
 * telling which phase comes next and m_waitTimeCount timing the waits.
 */
#include "ui/ScrollText.h"

#include <cmath>

#include "engine/base/Time.h"
#include "engine/meta/TypeBuilder.h"
#include "engine/world/RectTransform.h"

namespace XFramework::UI {

void ScrollText::Describe(Engine::TypeBuilder<ScrollText>& type) {
    type.Saved("moveSpeed", &ScrollText::moveSpeed)
        .Saved("waitTime", &ScrollText::waitTime)
        .Property("scrolls", &ScrollText::scrolls)
        .Property("sizeDif", &ScrollText::sizeDif);
}

void ScrollText::SetText(std::string value) {
    if (value == text()) return;
    Text::SetText(std::move(value));
    Measure();
}

void ScrollText::Measure() {
    const Engine::Transform* parent = transform().parent();
    // Without a parent there is nothing to be wider than.
    const float room = parent ? parent->rectTransform().sizeDelta().x : 0;
    const float width = parent ? preferredWidth() : 0;
    m_sizeDif = width > room ? width - room : 0;
    // Text 130 wide in a parent of 100 overflows by 30 and scrolls; at 103 it stays centred.
    m_needScroll = m_sizeDif >= LeastOverflow;
    m_isMove = false;
    m_waitTimeCount = 0;
    Place(m_needScroll);
}

void ScrollText::Place(bool scrolling) {
    // With pivot and anchors on the left edge, x = 0 shows the start of the text and x =
    // -m_sizeDif brings its end to the parent's right edge.
    const Engine::Vector2 anchor = scrolling ? Engine::Vector2(0, 0.5f) : Engine::Vector2(0.5f, 0.5f);
    Engine::RectTransform& place = rectTransform();
    place.SetPivot(anchor);
    place.SetAnchorMin(anchor);
    place.SetAnchorMax(anchor);
    place.SetAnchoredPosition({0, 0});
}

void ScrollText::Update() {
    if (!m_needScroll) return;
    const float seconds = Engine::Time::deltaTime();
    m_waitTimeCount += seconds;
    if (m_waitTimeCount < waitTime) return;
    Engine::RectTransform& place = rectTransform();
    if (!m_isMove) {
        // Starts the count afresh, so the text also rests at its start for waitTime before it
        // moves.
        m_waitTimeCount = 0;
        m_isMove = true;
        place.SetAnchoredPosition({0, 0});
        return;
    }
    // The rest before this run is not counted again, so once it has passed the text moves every frame to the end.
    Engine::Vector2 position = place.anchoredPosition();
    position.x -= seconds * static_cast<float>(moveSpeed);
    place.SetAnchoredPosition(position);
    if (std::abs(position.x) >= m_sizeDif) {
        m_isMove = false;
        m_waitTimeCount = 0;
    }
}

}  // namespace XFramework::UI
