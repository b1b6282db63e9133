#pragma once

#include "engine/base/Delegate.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/world/Component.h"

namespace XFramework::UI {

/// Moves a value of the component `Target` beside it towards an end value at a fixed speed, reporting the value each
/// frame. `Access` reads and writes that value.
template <class Target, class Access>
class ValueFill : public Engine::Component {
public:
    using FillCallback = Engine::Delegate<void(float)>;

    template <class Self>
    static void DescribeFill(Engine::TypeBuilder<Self>& type);

    /// Sets the target to `startValue` at once.
    void Reset(float startValue, float endValue, float fillSpeed, bool autoRun, bool ignoreTimeScale);
    void SetEndValue(float endValue, bool autoRun);
    void Run() { fillActive = true; }
    void Stop() { fillActive = false; }

    /// The value now, kept up to date while running.
    float startValue = 0;
    float endValue = 0;
    /// Units of the value per second.
    float fillSpeed = 0;
    bool fillActive = false;
    bool ignoreTimeScale = false;
    FillCallback fillCallback;

protected:
    void Awake() override;

private:
    void Update() override;
    /// Moves the value one frame on; gives what the target took.
    float Step(float seconds);
    void Write(float value) const { Access::Set(*m_target, value); }
    float Read() const { return Access::Get(*m_target); }

    Engine::Ref<Target> m_target;
};

struct SliderValue {
    static constexpr const char* Kind = "slider";
    static float Get(const Engine::Slider& slider) { return slider.value(); }
    static void Set(Engine::Slider& slider, float value) { slider.SetValue(value); }
};

struct ImageFillAmount {
    static constexpr const char* Kind = "image";
    static float Get(const Engine::Image& image) { return image.fillAmount(); }
    static void Set(Engine::Image& image, float value) { image.SetFillAmount(value); }
};

/// Moves a slider's value towards an end value at a fixed speed.
class SliderFill : public ValueFill<Engine::Slider, SliderValue> {
public:
    static void Describe(Engine::TypeBuilder<SliderFill>& type);
};

/// Moves an image's fill amount towards an end value at a fixed speed.
class ImageFill : public ValueFill<Engine::Image, ImageFillAmount> {
public:
    static void Describe(Engine::TypeBuilder<ImageFill>& type);
};

extern template class ValueFill<Engine::Slider, SliderValue>;
extern template class ValueFill<Engine::Image, ImageFillAmount>;

}  // namespace XFramework::UI
