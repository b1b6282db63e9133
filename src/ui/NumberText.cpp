/*
 * Counts a shown integer towards a target, one step per frame. The starting methods only set the
 * numbers, the step and the running flag; `Update` does the counting, refreshes the text, and on
 * arrival runs the callback and then `Drift`, which may start the next count. `m_deltaValue` is a
 * step per frame for plain counts and a rate per second for timed ones, and `FrameStep` turns
 * either into the step of this frame.
 */
#include "ui/NumberText.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/base/Log.h"
#include "engine/base/Math.h"
#include "engine/base/Strings.h"
#include "engine/base/Time.h"
#include "engine/meta/TypeBuilder.h"
#include "util/Mathx.h"

namespace XFramework::UI {
namespace {

// Equal ends give -1, which still finishes: from 5 to 5 with a step of 9 the first frame reaches
// -4, counts as arrived and is set back to 5.
int64_t Direction(int64_t from, int64_t to) { return from < to ? 1 : -1; }

/// A float rate as a whole number, saturated rather than wrapped when it is out of range.
int64_t ToInteger(double value) {
    // Just below the largest 64-bit value, about 9.22e18, so that the cast stays defined. NaN is
    // handled apart because clamping would let it through.
    constexpr double Most = 9.2e18;
    if (std::isnan(value)) return 0;
    return static_cast<int64_t>(std::clamp(value, -Most, Most));
}

}  // namespace

void NumberText::Describe(Engine::TypeBuilder<NumberText>& type) {
    using Self = NumberText;
    type.Saved("thousandSplit", &Self::thousandSplit)
        .Saved("randDelta", &Self::randDelta)
        .Saved("randBound", &Self::randBound)
        .Saved("randSign", &Self::randSign)
        .Saved("stepValue", &Self::stepValue)
        .Saved("curNumber", &Self::curNumber)
        .Saved("targetNumber", &Self::targetNumber)
        .Property("running", &Self::running)
        .Method("run", Engine::Overload<int64_t>(&Self::run))
        .Method("run", Engine::Overload<int64_t, int64_t>(&Self::run))
        .Method("runPlus", &Self::runPlus)
        .Method("plus", &Self::plus)
        .Method("runTime", Engine::Overload<int64_t, int64_t, float, Callback>(&Self::runTime))
        .Method("runTime", Engine::Overload<int64_t, float, Callback>(&Self::runTime))
        .Method("runPlusTime", &Self::runPlusTime)
        .Method("runComplete", &Self::runComplete)
        .Method("clear", &Self::clear);
}

NumberText& NumberText::run(int64_t start, int64_t end) {
    StartStepped(start, end);
    LogStart("run:");
    return *this;
}

NumberText& NumberText::runPlus(int64_t delta) {
    // Counts from the shown value but adds to the target, so an unfinished count loses nothing: at
    // 40 on the way to 100, a delta of 50 counts on to 150.
    StartStepped(curNumber, Engine::SaturatingAdd<int64_t>(targetNumber, delta));
    LogStart("runPlus:");
    return *this;
}

NumberText& NumberText::plus(int64_t delta, Callback callback) {
    targetNumber = Engine::SaturatingAdd<int64_t>(targetNumber, delta);
    curNumber = targetNumber;
    // A zero step counts as arrived in `Update`, so the next frame shows the number and calls
    // back.
    m_deltaValue = 0;
    m_timerActive = false;
    m_completeFunc = std::move(callback);
    m_running = true;
    LogStart("plus:");
    return *this;
}

NumberText& NumberText::runTime(int64_t start, int64_t end, float time, Callback callback) {
    StartTimed(start, end, time);
    m_completeFunc = std::move(callback);
    LogStart("runTime:", &time);
    return *this;
}

NumberText& NumberText::runPlusTime(int64_t delta, float time, Callback callback) {
    StartTimed(curNumber, Engine::SaturatingAdd<int64_t>(targetNumber, delta), time);
    m_completeFunc = std::move(callback);
    LogStart("runPlusTime:", &time);
    return *this;
}

void NumberText::clear() {
    m_running = false;
    m_completeFunc = {};
    curNumber = 0;
    targetNumber = 0;
    SetText("0");
}

void NumberText::StartStepped(int64_t start, int64_t end) {
    curNumber = start;
    targetNumber = end;
    m_deltaValue = int64_t{stepValue} * Direction(start, end);
    m_timerActive = false;
    m_running = true;
}

void NumberText::StartTimed(int64_t start, int64_t end, float time) {
    curNumber = start;
    targetNumber = end;
    m_time = time;
    // Subtracted as doubles, since the difference of two far apart integers can overflow. The rate
    // is rounded up: 0 to 100 in 3 seconds gives 34 per second, 100 to 0 gives -33.
    const double distance = static_cast<double>(end) - static_cast<double>(start);
    // A count of no length (or of no sensible one) covers the whole distance at its first step.
    m_deltaValue = time > 0 ? ToInteger(std::ceil(static_cast<float>(distance) / time)) : ToInteger(distance);
    m_timerActive = true;
    m_running = true;
}

void NumberText::LogStart(std::string_view operation, const float* time) const {
    std::string line = fmt::format("{}{}  {}  {}", operation, curNumber, targetNumber, m_deltaValue);
    if (time) line += "   " + Engine::FloatToText(*time);
    Engine::Log::Info(line);
}

void NumberText::Update() {
    if (!m_running) return;
    curNumber = Engine::SaturatingAdd<int64_t>(curNumber, FrameStep());
    // The sign of the step tells which side of the target means arrival, and an overshoot is cut
    // back: 0 to 20 by 9 shows 9, 18, 20. This also ends a count after `runComplete`, whose next
    // step lands on or past the target.
    const bool reached = m_deltaValue > 0   ? curNumber >= targetNumber
                         : m_deltaValue < 0 ? curNumber <= targetNumber
                                            : true;
    if (reached) {
        curNumber = targetNumber;
        // Cleared before `Complete` and `Drift`, as both can start a count that sets it again.
        m_running = false;
    }
    Show();
    if (m_running) return;
    Complete();
    Drift();
}

int64_t NumberText::FrameStep() const {
    if (!m_timerActive) return m_deltaValue;
    // Negated so that a NaN time comes here too, in line with `StartTimed`; the step is then the
    // whole distance and must not be scaled by the frame time.
    if (!(m_time > 0)) return m_deltaValue;
    const float seconds = Engine::Time::deltaTime();
    // Rounding up keeps a slow upward count moving: 34 per second over 0.02 seconds is 0.68, which
    // becomes 1.
    const int64_t step = ToInteger(std::ceil(static_cast<double>(seconds) * static_cast<double>(m_deltaValue)));
    // Rounding up turns a small step downwards into none at all, and the count would never end. A frame in which
    // time stands still still moves nothing.
    if (step == 0 && m_deltaValue < 0 && seconds > 0) return -1;
    return step;
}

void NumberText::Show() {
    SetText(thousandSplit ? Mathx::toThousandString(curNumber, 0, false) : std::to_string(curNumber));
}

void NumberText::Complete() {
    if (!m_completeFunc) return;
    // Called through a copy, because the callback may itself call `clear` or start a count and so
    // replace the member while it runs.
    const Callback callback = m_completeFunc;
    callback();
    m_completeFunc = {};
}

// Runs only at the end of a count, so a text that was never started does not drift. Once begun,
// each drift ends in another until `clear` is called or both ranges are zero.
void NumberText::Drift() {
    // Scripts may set any range; a bound beyond the integers, or not a number, becomes the smallest integer
    // rather than undefined behaviour.
    const auto draw = [this](Engine::Vector2 range) {
        const int low = Engine::TruncateToInt(range.x);
        const int high = Engine::TruncateToInt(range.y);
        return int64_t{Mathx::randomInt(low, high)} * DriftSign();
    };
    // `randDelta` wins when both ranges are set. One end above zero is enough to switch a range
    // on.
    if (randDelta.x > 0 || randDelta.y > 0) {
        runPlus(draw(randDelta));
    } else if (randBound.x > 0 || randBound.y > 0) {
        run(curNumber, draw(randBound));
    }
}

int32_t NumberText::DriftSign() const {
    // Used as a factor, so a value beyond 1 or -1 also scales the amount: 2 doubles it.
    if (randSign != 0) return randSign;
    return Mathx::randomTrue(0.5f) ? 1 : -1;
}

}  // namespace XFramework::UI
