#pragma once

#include "ui/ScrollView.h"

namespace XFramework::UI {

/// A scroll view with pull-to-refresh before its first item and load-more after its last: pulled far enough past an
/// end, it freezes with that end's panel showing and asks Lua for data, which answers with `UpdateCallback`.
class ScrollUpdate : public ScrollView {
public:
    using ScrollUpdateEvent = Engine::Event<int32_t>;

    static void Describe(Engine::TypeBuilder<ScrollUpdate>& type);

    /// Lua's answer to `onUpdate`: 0 for the front, 1 for the back, with the new number of entries.
    void UpdateCallback(int frontOrBack, int dataCount);
    void OnEndDrag(Engine::PointerEvent& event) override;

    bool m_frontUpdate = false;
    bool m_backUpdate = false;
    Engine::Ref<Engine::RectTransform> m_frontRect;
    Engine::Ref<Engine::RectTransform> m_backRect;
    ScrollUpdateEvent m_onUpdate;
    bool triggerUpdate = false;

protected:
    void Start() override;
    void LateUpdate() override;
    void FitterContentSize() override;

private:
    float PanelLength(const Engine::Ref<Engine::RectTransform>& panel) const;
    /// The length of the entries, one to a line.
    float ListLength() const;
    void Freeze(float anchored, int frontOrBack);
};

}  // namespace XFramework::UI
