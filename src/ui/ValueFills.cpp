/*
 * Moves a slider's value or an image's fill amount towards an end value, with one template serving
 * both through its `Access` type. While `fillActive` is set, `Update` takes a step, stores the
 * result in `startValue` and reports it. Since `startValue` doubles as the current value,
 * `SetEndValue` can redirect a fill midway.
 */
#include "ui/ValueFills.h"

#include "engine/base/Log.h"
#include "engine/base/Time.h"
#include "engine/meta/TypeBuilder.h"
#include "engine/world/SceneObject.h"

namespace XFramework::UI {

template <class Target, class Access>
template <class Self>
void ValueFill<Target, Access>::DescribeFill(Engine::TypeBuilder<Self>& type) {
    type.Saved("startValue", &Self::startValue)
        .Saved("endValue", &Self::endValue)
        .Saved("fillSpeed", &Self::fillSpeed)
        .Saved("fillActive", &Self::fillActive)
        .Saved("ignoreTimeScale", &Self::ignoreTimeScale)
        .Field("fillCallback", &Self::fillCallback)
        .Method("Reset", &Self::Reset)
        .Method("SetEndValue", &Self::SetEndValue)
        .Method("Run", &Self::Run)
        .Method("Stop", &Self::Stop);
}

template <class Target, class Access>
void ValueFill<Target, Access>::Awake() {
    m_target = GetComponent<Target>();
    if (!m_target) {
        Engine::Log::Warning("\"{}\" has no {} to fill", sceneObject().name(), Access::Kind);
        return;
    }
    Write(startValue);
}

template <class Target, class Access>
void ValueFill<Target, Access>::Reset(float start, float end, float speed, bool autoRun, bool ignoreScale) {
    startValue = start;
    endValue = end;
    fillSpeed = speed;
    ignoreTimeScale = ignoreScale;
    // Before `Awake` there is no target yet; the value then waits in `startValue`, which `Awake`
    // writes.
    if (m_target) Write(startValue);
    fillActive = autoRun;
}

template <class Target, class Access>
void ValueFill<Target, Access>::SetEndValue(float end, bool autoRun) {
    endValue = end;
    fillActive = autoRun;
}

template <class Target, class Access>
void ValueFill<Target, Access>::Update() {
    if (!fillActive || !m_target) return;
    const float seconds = ignoreTimeScale ? Engine::Time::unscaledDeltaTime() : Engine::Time::deltaTime();
    const float value = Step(seconds);
    // The direction is decided afresh each frame from where the value is now.
    startValue = value;
    // Called last, when the state is already up to date, so a callback may start the next fill
    // with `Reset` or `SetEndValue`. The arriving frame is reported too.
    if (fillCallback) fillCallback(value);
}

template <class Target, class Access>
float ValueFill<Target, Access>::Step(float seconds) {
    const float now = Read();
    // Stays true when start and end are equal, so such a fill finishes on its first frame.
    bool done = true;
    if (startValue > endValue) {
        Write(now - seconds * fillSpeed);
        done = Read() <= endValue;
    } else if (startValue < endValue) {
        Write(now + seconds * fillSpeed);
        done = Read() >= endValue;
    }
    if (done) {
        fillActive = false;
        // Removes the overshoot: at 0.9 with an end of 1 and a step of 0.2, the write above asks
        // for 1.1, and this one settles on 1.
        Write(endValue);
    }
    // The target keeps the value inside its own range, so what it holds is what is reported.
    return Read();
}

// The member bodies are visible only in this file, so a new pair of target and access needs a line
// here as well as its `extern` twin in the header.
template class ValueFill<Engine::Slider, SliderValue>;
template class ValueFill<Engine::Image, ImageFillAmount>;

void SliderFill::Describe(Engine::TypeBuilder<SliderFill>& type) { DescribeFill(type); }
void ImageFill::Describe(Engine::TypeBuilder<ImageFill>& type) { DescribeFill(type); }

}  // namespace XFramework::UI
