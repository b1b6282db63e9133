#pragma once

#include <vector>

#include "engine/ui/Button.h"
#include "engine/ui/Toggle.h"
#include "ui/ScrollView.h"

namespace XFramework::UI {

/// A scroll view used as a pager, with page indicator toggles, page buttons and events for the page shown.
class ScrollPage : public ScrollView {
public:
    using ScrollPageEvent = Engine::Event<int32_t>;

    static void Describe(Engine::TypeBuilder<ScrollPage>& type);

    void GotoPage(int pageIndex);
    int curPageIndex() const { return m_curPageIndex; }

    bool m_toggleInteractable = false;
    ScrollPageEvent m_OnPageChanged;
    ScrollPageEvent m_OnPageClicked;
    Engine::Ref<Engine::RectTransform> m_TogglesContent;
    Engine::Ref<Engine::Button> m_pageUpButton;
    Engine::Ref<Engine::Button> m_pageDownButton;
    std::vector<Engine::Ref<Engine::Toggle>> m_pageToggles;
    int m_curPageIndex = 0;
    int m_targetIndex = 0;

protected:
    void Awake() override;
    void LateUpdate() override;
    void SnapComplete() override;

private:
    void PageBy(int step);
    void ShowPageToggle(int page);
};

}  // namespace XFramework::UI
