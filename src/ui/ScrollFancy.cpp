/*
 * Lets the items of a scroll view animate with their place in it. Each frame the base view lays
 * out its items first; then the view measures how far each active item stands from the offset
 * point and passes it that distance. The default item turns the distance into a time in its
 * "scroll" animation state and holds the state still there.
 */
#include "ui/ScrollFancy.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/meta/TypeBuilder.h"

namespace XFramework::UI {

void ScrollFancyItem::UpdatePosition(float) {}

void ScrollAnimItem::Init(Engine::SceneObject& object) {
    ScrollFancyItem::Init(object);
    animator = object.GetComponent<Engine::Animator>();
}

void ScrollAnimItem::UpdatePosition(float delta) {
    const auto* view = context ? context.As<ScrollFancy>() : nullptr;
    if (!view || !animator) {
        if (!std::exchange(m_warned, true))
            Engine::Log::Error("ScrollAnimItem {} needs a ScrollFancy and an Animator; it stands still", name());
        return;
    }
    // A factor of 0 puts every item but the one at the point at an end of the animation.
    const float share = view->positionFactor != 0 ? delta / view->positionFactor
                        : delta < 0               ? -2.0f
                        : delta > 0               ? 1.0f
                                                  : 0.0f;
    // Maps a share of -1 to 1 onto a time of 0 to 1, with the offset point in the middle: with a
    // positionFactor of 200, a delta of 100 gives a share of 0.5 and a time of 0.75.
    const float time = share < -1 ? 0 : std::min(share, 1.0f) * 0.5f + 0.5f;
    animator->Play(scrollTriggerHash, -1, time);
    animator->speed = 0;
}

void ScrollFancy::Describe(Engine::TypeBuilder<ScrollFancy>& type) {
    type.Saved("positionFactor", &ScrollFancy::positionFactor);
}

const Engine::Type& ScrollFancy::defaultItemType() const { return Engine::TypeOf<ScrollAnimItem>(); }

void ScrollFancy::LateUpdate() {
    ScrollView::LateUpdate();
    if (!content) return;
    const int a = axisIndex();
    const float offset = m_offset >= 0 ? m_offset * viewSize()[a] : 0;
    for (const Engine::Ref<ScrollViewItem>& entry : items) {
        auto* item = entry.As<ScrollFancyItem>();
        if (!item || !item->activeSelf()) continue;
        const float x = content->anchoredPosition()[a] + item->rectTransform().anchoredPosition()[a];
        // Items of these views run towards negative coordinates, so the sign is turned and the
        // delta still grows down the list.
        item->UpdatePosition(GrowsNegative() ? -(x + offset) : x - offset);
    }
}

}  // namespace XFramework::UI
