/*
 * Turns a scroll view into a pager in which each data line is a page. GotoPage only records the
 * wanted page; the snapping of the base view then moves the content there over the next frames.
 * LateUpdate notices when another page has become the nearest one and raises the page event, and
 * SnapComplete brings the toggles in line once the content rests.
 */
#include "ui/ScrollPage.h"

#include "engine/meta/TypeBuilder.h"

namespace XFramework::UI {

void ScrollPage::Describe(Engine::TypeBuilder<ScrollPage>& type) {
    type.Saved("toggleInteractable", &ScrollPage::m_toggleInteractable)
        .Saved("togglesContent", &ScrollPage::m_TogglesContent)
        .Saved("pageUpButton", &ScrollPage::m_pageUpButton)
        .Saved("pageDownButton", &ScrollPage::m_pageDownButton)
        .Property("onPageChanged", [](ScrollPage& self) -> ScrollPageEvent& { return self.m_OnPageChanged; })
        .Property("onPageClicked", [](ScrollPage& self) -> ScrollPageEvent& { return self.m_OnPageClicked; })
        .Field("targetIndex", &ScrollPage::m_targetIndex)
        .Property("curPageIndex", &ScrollPage::curPageIndex)
        .Method("GotoPage", &ScrollPage::GotoPage);
}

void ScrollPage::Awake() {
    // Pages are laid out by the pager's own content, so the item template is left as the scene has it.
    ScrollRect::Awake();  // NOLINT(bugprone-parent-virtual-call): the list's own set-up is skipped on purpose
    if (m_TogglesContent)
        for (Engine::Toggle* toggle : m_TogglesContent->sceneObject().GetComponentsInChildren<Engine::Toggle>(true))
            m_pageToggles.emplace_back(toggle);
    for (int i = 0; i < static_cast<int>(m_pageToggles.size()); ++i) {
        Engine::Toggle& toggle = *m_pageToggles[i];
        toggle.SetInteractable(m_toggleInteractable);
        if (!m_toggleInteractable) continue;
        toggle.onValueChanged.AddListener({this, [this, i](bool on) {
                                               if (on) GotoPage(i);
                                           }});
    }
    if (m_pageUpButton) m_pageUpButton->onClick.AddListener({this, [this] { PageBy(-1); }});
    if (m_pageDownButton) m_pageDownButton->onClick.AddListener({this, [this] { PageBy(1); }});
}

void ScrollPage::GotoPage(int pageIndex) {
    if (m_dataLines <= 0) return;
    if (pageIndex < 0 || pageIndex >= m_dataLines) {
        if (!m_loop) return;
        // With 5 pages and a loop, 5 becomes 0 and -1 becomes 4.
        pageIndex = GetCircularIndex(pageIndex, m_dataLines);
    }
    m_snapIndex = m_targetIndex = pageIndex;
}

// Steps from m_targetIndex and not from the page shown, so a second press before the page changes
// counts on from the first. The click event comes first and carries the raw index: on page 0 a
// step back reports -1, whether or not GotoPage then takes it.
void ScrollPage::PageBy(int step) {
    m_OnPageClicked.Invoke(m_targetIndex + step);
    GotoPage(m_targetIndex + step);
}

void ScrollPage::LateUpdate() {
    ScrollView::LateUpdate();
    if (m_curDataIndex == m_curPageIndex) return;
    // Set before the event, so a listener that calls GotoPage has its target kept.
    m_targetIndex = m_curPageIndex = m_curDataIndex;
    m_OnPageChanged.Invoke(m_curDataIndex);
    // Interactable toggles follow only when a snap ends; switching one on here would ask for the page again.
    if (!m_toggleInteractable) ShowPageToggle(m_curDataIndex);
}

void ScrollPage::SnapComplete() { ShowPageToggle(m_curDataIndex); }

void ScrollPage::ShowPageToggle(int page) {
    // Pages beyond the number of toggles simply have no indicator.
    if (page < 0 || page >= static_cast<int>(m_pageToggles.size())) return;
    if (Engine::Toggle* toggle = m_pageToggles[page].Get(); toggle && !toggle->isOn()) toggle->SetIsOn(true);
}

}  // namespace XFramework::UI
