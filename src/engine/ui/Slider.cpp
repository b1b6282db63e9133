/*
 * Keeps a number in a range and ties it both ways to the layout: a pointer position becomes a
 * share of the track and then a value, and the value becomes anchors or a fill amount. Each change
 * of the value or of a setting ends in SetValue, which rounds, clamps, stores, shows and notifies,
 * in that order.
 */
#include "engine/ui/Slider.h"

#include "engine/meta/TypeBuilder.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScreenPoints.h"

namespace Engine {
namespace {

void AnchorAlong(RectTransform& rect, int axis, float from, float to) {
    Vector2 min = rect.anchorMin();
    Vector2 max = rect.anchorMax();
    // Only the given axis moves; the anchors across the track stay as they were laid out.
    min[axis] = from;
    max[axis] = to;
    rect.SetAnchorMin(min);
    rect.SetAnchorMax(max);
}

}  // namespace

void Slider::Describe(TypeBuilder<Slider>& type) {
    // The value comes after the range that clamps it.
    type.Saved("minValue", &Slider::minValue, &Slider::SetMinValue)
        .Saved("maxValue", &Slider::maxValue, &Slider::SetMaxValue)
        .Saved("wholeNumbers", &Slider::wholeNumbers, &Slider::SetWholeNumbers)
        .Saved("value", &Slider::value, &Slider::SetValue)
        .Saved("direction", &Slider::direction, &Slider::SetDirection)
        .Saved("fillRect", &Slider::fillRect, &Slider::SetFillRect)
        .Saved("handleRect", &Slider::handleRect, &Slider::SetHandleRect)
        .Property("normalizedValue", &Slider::normalizedValue, &Slider::SetNormalizedValue)
        .Field("onValueChanged", &Slider::onValueChanged)
        .Method("OnDrag", &Slider::OnDrag);
}

void Slider::SetValue(float value) {
    // Rounded before it is clamped, so the range wins: with whole numbers in a range of 0 to 2.5,
    // 2.6 rounds to 3 and ends as 2.5.
    value = Clamp(m_wholeNumbers ? static_cast<float>(Round(value)) : value, m_minValue, m_maxValue);
    const bool changed = std::exchange(m_value, value) != value;
    // Shown even when the value is the same, because Change comes here after a new range,
    // direction or rectangle.
    if (isAwake()) ShowValue();
    if (changed) onValueChanged.Invoke(value);
}

void Slider::OnPointerDown(PointerEvent& event) {
    Selectable::OnPointerDown(event);
    const std::optional<float> share = ShareUnder(event);
    const bool onHandle = m_handleRect && ContainsScreenPoint(*m_handleRect, event.position, event.pressCamera());
    // Pressed at 0.45 on a handle that stands at 0.5, the grip is 0.05, and a drag to 0.65 gives
    // 0.7. A press off the handle has no grip and brings the value to the pointer.
    m_grip = share && onHandle ? normalizedValue() - *share : 0;
    if (!onHandle) OnDrag(event);
}

void Slider::OnDrag(PointerEvent& event) {
    if (!Accepts(event)) return;
    if (const std::optional<float> share = ShareUnder(event)) SetNormalizedValue(*share + m_grip);
}

void Slider::OnEnable() {
    Selectable::OnEnable();
    // SetValue shows nothing before the control is awake, so a value set earlier appears here.
    ShowValue();
}

/// How far along the track the pointer is; beyond 0 and 1 past its ends.
std::optional<float> Slider::ShareUnder(const PointerEvent& event) const {
    // Anchors are shares of the parent, so the track is the parent of the handle, or of the fill
    // without a handle.
    const RectTransform* moved = m_handleRect ? m_handleRect.Get() : m_fillRect.Get();
    const RectTransform& track = moved && moved->parent() ? moved->parent()->rectTransform() : rectTransform();
    const std::optional<Vector2> point = ScreenPointToLocal(track, event.position, event.pressCamera());
    const float length = track.rect().size()[axis()];
    // A track without length has no shares, and the division below needs one above 0.
    if (!point || length <= 0) return std::nullopt;
    const float share = (*point - track.rect().min())[axis()] / length;
    return isReversed() ? 1 - share : share;
}

void Slider::ShowValue() {
    const float share = normalizedValue();
    // Reversed, a share of 0.3 stands at 0.7: the handle is anchored there and the fill stretches
    // from 0.7 to 1 instead of from 0 to 0.3. A filled image gets the plain 0.3.
    const float place = isReversed() ? 1 - share : share;
    if (m_handleRect) AnchorAlong(*m_handleRect, axis(), place, place);
    if (!m_fillRect) return;
    if (auto* image = m_fillRect->GetComponent<Image>(); image && image->type() == ImageType::Filled)
        image->SetFillAmount(share);
    else
        AnchorAlong(*m_fillRect, axis(), isReversed() ? place : 0, isReversed() ? 1 : place);
}

}  // namespace Engine
