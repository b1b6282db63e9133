#pragma once

#include "engine/base/Event.h"
#include "engine/ui/Selectable.h"

namespace Engine {

/// A number in a range, shown by a fill and a handle that are anchored in their parents.
class Slider : public Selectable, public DragHandler {
public:
    enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

    static void Describe(TypeBuilder<Slider>& type);

    float value() const { return m_value; }
    /// Clamped to the range, and rounded with `wholeNumbers`.
    void SetValue(float value);
    float normalizedValue() const { return InverseLerp(m_minValue, m_maxValue, m_value); }
    void SetNormalizedValue(float share) { SetValue(Lerp(m_minValue, m_maxValue, share)); }

    float minValue() const { return m_minValue; }
    void SetMinValue(float value) { Change(m_minValue, value); }
    float maxValue() const { return m_maxValue; }
    void SetMaxValue(float value) { Change(m_maxValue, value); }
    bool wholeNumbers() const { return m_wholeNumbers; }
    void SetWholeNumbers(bool wholeNumbers) { Change(m_wholeNumbers, wholeNumbers); }
    Direction direction() const { return m_direction; }
    void SetDirection(Direction direction) { Change(m_direction, direction); }

    /// Stretched up to the value; a filled image on it gets the value as its fill amount instead.
    RectTransform* fillRect() const { return m_fillRect.Get(); }
    void SetFillRect(Ref<RectTransform> rect) { Change(m_fillRect, std::move(rect)); }
    RectTransform* handleRect() const { return m_handleRect.Get(); }
    void SetHandleRect(Ref<RectTransform> rect) { Change(m_handleRect, std::move(rect)); }

    void OnPointerDown(PointerEvent& event) override;
    void OnDrag(PointerEvent& event) override;
    bool dragsAtOnce() const override { return true; }

    Event<float> onValueChanged;

protected:
    void OnEnable() override;

private:
    template <class T>
    void Change(T& setting, T value) {
        setting = std::move(value);
        SetValue(m_value);
    }

    int axis() const { return m_direction == Direction::BottomToTop || m_direction == Direction::TopToBottom ? 1 : 0; }
    bool isReversed() const { return m_direction == Direction::RightToLeft || m_direction == Direction::TopToBottom; }
    std::optional<float> ShareUnder(const PointerEvent& event) const;
    void ShowValue();

    float m_value = 0;
    float m_minValue = 0;
    float m_maxValue = 1;
    bool m_wholeNumbers = false;
    Direction m_direction = Direction::LeftToRight;
    Ref<RectTransform> m_fillRect;
    Ref<RectTransform> m_handleRect;
    /// From the pointer to the value, as a share of the track, so that a handle held off its centre does not jump.
    float m_grip = 0;
};

}  // namespace Engine
