/*
 * Adds refreshing and loading more to a scroll view by way of a pull past either end. OnEndDrag
 * sets triggerUpdate when the pull is longer than that end's panel; LateUpdate waits for the
 * content to spring back to the panel's length, and Freeze then stops the view there and raises
 * onUpdate. The view stays disabled until UpdateCallback brings the new count.
 */
#include "ui/ScrollUpdate.h"

#include "engine/meta/TypeBuilder.h"

namespace XFramework::UI {

void ScrollUpdate::Describe(Engine::TypeBuilder<ScrollUpdate>& type) {
    type.Saved("frontUpdate", &ScrollUpdate::m_frontUpdate)
        .Saved("backUpdate", &ScrollUpdate::m_backUpdate)
        .SavedOnly("frontRect", &ScrollUpdate::m_frontRect)
        .SavedOnly("backRect", &ScrollUpdate::m_backRect)
        .Property("onUpdate", [](ScrollUpdate& self) -> ScrollUpdateEvent& { return self.m_onUpdate; })
        .Method("UpdateCallback", &ScrollUpdate::UpdateCallback)
        .Method("OnEndDrag", &ScrollUpdate::OnEndDrag);
}

float ScrollUpdate::PanelLength(const Engine::Ref<Engine::RectTransform>& panel) const {
    return panel ? panel->sizeDelta()[axisIndex()] : 0;
}

float ScrollUpdate::ListLength() const { return itemLength() * static_cast<float>(m_dataCount); }

void ScrollUpdate::Start() {
    ScrollView::Start();
    LayoutRect(m_frontRect.Get(), m_startCorner, false);
    LayoutRect(m_backRect.Get(), m_startCorner, false);
}

void ScrollUpdate::FitterContentSize() {
    ScrollView::FitterContentSize();
    const int a = axisIndex();
    if (m_frontRect) {
        // Just before the first item.
        Engine::Vector2 position;
        position[a] = GrowsNegative() ? PanelLength(m_frontRect) : -PanelLength(m_frontRect);
        m_frontRect->SetAnchoredPosition(position);
    }
    if (m_backRect) {
        // Just after the last item.
        Engine::Vector2 position;
        // ListLength counts a gap after every item, but the list ends without one: 10 items of 100
        // with a padding of 10 end at 1090, not 1100.
        const float end = ListLength() - m_itemPadding[a];
        position[a] = GrowsNegative() ? -end : end;
        m_backRect->SetAnchoredPosition(position);
    }
}

void ScrollUpdate::OnEndDrag(Engine::PointerEvent& event) {
    ScrollView::OnEndDrag(event);
    const float s = ScrollDistance();
    const float view = viewSize()[axisIndex()];
    if (s < 0 && m_frontUpdate && -s > PanelLength(m_frontRect)) triggerUpdate = true;
    // With a ListLength of 1100, a view of 400 and a back panel of 80, the drag must end beyond
    // 780.
    if (s > 0 && m_backUpdate && s - ListLength() + view > PanelLength(m_backRect)) triggerUpdate = true;
}

void ScrollUpdate::LateUpdate() {
    ScrollView::LateUpdate();
    if (!triggerUpdate) return;
    // The elastic pull brings the content back; it is held once the panel shows in full.
    const float s = ScrollDistance();
    const float front = PanelLength(m_frontRect);
    const float back = PanelLength(m_backRect);
    const float padding = m_itemPadding[axisIndex()];
    const float view = viewSize()[axisIndex()];
    // At the back, with the numbers from OnEndDrag and a padding of 10, the content is held at
    // 1100 - 10 - 400 + 80 = 770.
    if (s < 0 && -s <= front)
        Freeze(AnchoredFor(-front), 0);
    else if (s > 0 && s - ListLength() + padding + view <= back)
        Freeze(AnchoredFor(ListLength() - padding - view + back), 1);
}

void ScrollUpdate::Freeze(float anchored, int frontOrBack) {
    SetEnabled(false);
    triggerUpdate = false;
    Engine::Vector2 position = content->anchoredPosition();
    position[axisIndex()] = anchored;
    content->SetAnchoredPosition(position);
    // Comes last, so that a listener may answer with UpdateCallback at once and have the view
    // enabled again.
    m_onUpdate.Invoke(frontOrBack);
}

void ScrollUpdate::UpdateCallback(int frontOrBack, int dataCount) {
    SetDataCount(dataCount);
    FitterContentSize();
    if (frontOrBack == 0) m_backUpdate = true;
    // Checked after the line above, so a refresh that brings fewer entries than the view has lines
    // leaves loading more off.
    if (dataCount < m_viewCount) m_backUpdate = false;
    SetEnabled(true);
}

}  // namespace XFramework::UI
