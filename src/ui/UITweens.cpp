/*
 * Ties the interpolation of `ValueTween` to concrete properties: each class supplies a `Write`
 * that sets one property of its object to the value it is given. Tweens on a graphic or canvas
 * group look it up in `Awake`, after the base class has had its turn, and keep it; the others
 * reach the transform at each write.
 */
#include "ui/UITweens.h"

#include "engine/base/Error.h"
#include "engine/meta/TypeBuilder.h"
#include "engine/world/RectTransform.h"
#include "ui/RequiredComponent.h"

namespace XFramework::UI::Tweening {
namespace {

/// The ends are set up with the tween; `delta` follows from them when it plays.
template <class Tween>
void DescribeEnds(Engine::TypeBuilder<Tween>& type) {
    // With ends 2 and 5, `Play` makes `delta` 3, and a curve value of 0.5 writes 3.5.
    type.Saved("from", &Tween::from).Saved("to", &Tween::to).Field("delta", &Tween::delta);
}

}  // namespace

void UITweenAlpha::Describe(Engine::TypeBuilder<UITweenAlpha>& type) {
    DescribeEnds(type);
    type.ReadOnly("graphic", &UITweenAlpha::graphic).ReadOnly("color", &UITweenAlpha::color);
}

void UITweenAlpha::Awake() {
    ValueTween::Awake();
    graphic = &RequiredComponent<Engine::Graphic>(*this);
    // Taken once: a tint that other code applies later is overwritten by the next `Write`, which
    // changes only the alpha of this colour.
    color = graphic->color();
}

void UITweenAlpha::Write(float value) {
    // Until `Awake` has found the graphic, a write does nothing.
    if (graphic) graphic->SetColor(color.WithAlpha(value));
}

void UITweenCanvasGroupAlpha::Describe(Engine::TypeBuilder<UITweenCanvasGroupAlpha>& type) {
    DescribeEnds(type);
    type.ReadOnly("canvasGroup", &UITweenCanvasGroupAlpha::canvasGroup);
}

void UITweenCanvasGroupAlpha::Awake() {
    ValueTween::Awake();
    canvasGroup = &RequiredComponent<Engine::CanvasGroup>(*this);
}

void UITweenCanvasGroupAlpha::Write(float value) {
    if (canvasGroup) canvasGroup->SetAlpha(value);
}

void UITweenColor::Describe(Engine::TypeBuilder<UITweenColor>& type) {
    DescribeEnds(type);
    type.ReadOnly("graphic", &UITweenColor::graphic);
}

void UITweenColor::Awake() {
    ValueTween::Awake();
    graphic = &RequiredComponent<Engine::Graphic>(*this);
}

void UITweenColor::Write(Engine::Color value) {
    if (graphic) graphic->SetColor(value);
}

void UITweenAnchoredPosition::Describe(Engine::TypeBuilder<UITweenAnchoredPosition>& type) { DescribeEnds(type); }

void UITweenAnchoredPosition::Write(Engine::Vector3 value) { rectTransform().SetAnchoredPosition3D(value); }

void UITweenPosition::Describe(Engine::TypeBuilder<UITweenPosition>& type) {
    DescribeEnds(type);
    type.Saved("from_0", &UITweenPosition::from_0).Saved("to_0", &UITweenPosition::to_0);
}

void UITweenPosition::Awake() {
    ValueTween::Awake();
    // Both are checked before either is read, so a failure leaves the ends untouched.
    if (!from_0 || !to_0) {
        throw Engine::Error("the position tween of \"{}\" needs the transforms from_0 and to_0 to take its ends from",
                            name());
    }
    // Overwrites the saved ends with copies of the positions: moving either transform afterwards
    // does not move the ends.
    from = from_0->position();
    to = to_0->position();
}

void UITweenPosition::Write(Engine::Vector3 value) { transform().SetPosition(value); }

void UITweenRotate::Describe(Engine::TypeBuilder<UITweenRotate>& type) { DescribeEnds(type); }

// The angles are interpolated as plain numbers, not along the shortest turn: from 350 to 10
// degrees, `delta` is -340 and the halfway value is 180, not 0.
void UITweenRotate::Write(Engine::Vector3 value) { transform().SetLocalEulerAngles(value); }

void UITweenScale::Describe(Engine::TypeBuilder<UITweenScale>& type) { DescribeEnds(type); }

void UITweenScale::Write(Engine::Vector3 value) { transform().SetLocalScale(value); }

void UITweenSize::Describe(Engine::TypeBuilder<UITweenSize>& type) { DescribeEnds(type); }

void UITweenSize::Write(Engine::Vector3 value) { rectTransform().SetSizeDelta({value.x, value.y}); }

}  // namespace XFramework::UI::Tweening
