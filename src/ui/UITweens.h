#pragma once

#include "engine/base/Math.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "ui/Tween.h"

namespace XFramework::UI::Tweening {

/// A tween from `from` to `to`, which writes `from` + `delta` × the curve's value into its property.
template <class V>
class ValueTween : public UITween {
public:
    /// Takes `delta` from the ends first; `PlayForward` and `PlayReverse` keep the one they find.
    void Play() override {
        delta = to - from;
        PlayForward(true);
    }
    void UpdateTweenValue(float evaluteValue) override { Write(from + delta * evaluteValue); }
    void UpdateTweenValueToBegin() override { Write(from); }
    void UpdateTweenValueToEnd() override { Write(to); }

    V from = V();
    V to = V();
    V delta = V();

protected:
    virtual void Write(V value) = 0;
};

/// Fades the object's graphic. Its red, green and blue stay those that it had when the tween was created.
class UITweenAlpha : public ValueTween<float> {
public:
    static void Describe(Engine::TypeBuilder<UITweenAlpha>& type);

    Engine::Ref<Engine::Graphic> graphic;
    Engine::Color color;

protected:
    void Awake() override;

private:
    void Write(float value) override;
};

/// Fades the object's canvas group.
class UITweenCanvasGroupAlpha : public ValueTween<float> {
public:
    static void Describe(Engine::TypeBuilder<UITweenCanvasGroupAlpha>& type);

    Engine::Ref<Engine::CanvasGroup> canvasGroup;

protected:
    void Awake() override;

private:
    void Write(float value) override;
};

/// Tints the object's graphic, alpha included.
class UITweenColor : public ValueTween<Engine::Color> {
public:
    static void Describe(Engine::TypeBuilder<UITweenColor>& type);

    UITweenColor() { from = to = Engine::Color::white(); }

    Engine::Ref<Engine::Graphic> graphic;

protected:
    void Awake() override;

private:
    void Write(Engine::Color value) override;
};

/// Moves the rectangle's anchored position, depth included.
class UITweenAnchoredPosition : public ValueTween<Engine::Vector3> {
public:
    static void Describe(Engine::TypeBuilder<UITweenAnchoredPosition>& type);

private:
    void Write(Engine::Vector3 value) override;
};

/// Moves the object in the world between the places of two other transforms, which it reads when it is created.
class UITweenPosition : public ValueTween<Engine::Vector3> {
public:
    static void Describe(Engine::TypeBuilder<UITweenPosition>& type);

    Engine::Ref<Engine::Transform> from_0;
    Engine::Ref<Engine::Transform> to_0;

protected:
    void Awake() override;

private:
    void Write(Engine::Vector3 value) override;
};

/// Turns the object through its local Euler angles.
class UITweenRotate : public ValueTween<Engine::Vector3> {
public:
    static void Describe(Engine::TypeBuilder<UITweenRotate>& type);

private:
    void Write(Engine::Vector3 value) override;
};

class UITweenScale : public ValueTween<Engine::Vector3> {
public:
    static void Describe(Engine::TypeBuilder<UITweenScale>& type);

private:
    void Write(Engine::Vector3 value) override;
};

/// Resizes the rectangle's size delta; z is not used.
class UITweenSize : public ValueTween<Engine::Vector3> {
public:
    static void Describe(Engine::TypeBuilder<UITweenSize>& type);

private:
    void Write(Engine::Vector3 value) override;
};

}  // namespace XFramework::UI::Tweening
