#pragma once

#include <cstdint>
#include <string_view>

#include "engine/base/Delegate.h"
#include "engine/ui/Text.h"

namespace XFramework::UI {

/// A text that counts an integer towards a target, by a fixed step each frame or at a rate that gets there in a given
/// time, and calls back once it is there. With a drift range it goes on counting by random amounts when idle.
class NumberText : public Engine::Text {
public:
    using Callback = Engine::Delegate<void()>;

    static void Describe(Engine::TypeBuilder<NumberText>& type);

    /// From the value shown.
    NumberText& run(int64_t end) { return run(curNumber, end); }
    NumberText& run(int64_t start, int64_t end);
    NumberText& runPlus(int64_t delta);
    /// Shows the new target at the next frame, without counting.
    NumberText& plus(int64_t delta, Callback callback);
    NumberText& runTime(int64_t start, int64_t end, float time, Callback callback);
    /// From the value shown.
    NumberText& runTime(int64_t end, float time, Callback callback) {
        return runTime(curNumber, end, time, std::move(callback));
    }
    NumberText& runPlusTime(int64_t delta, float time, Callback callback);
    /// Jumps to the target; the text follows at the next step of a running count.
    void runComplete() { curNumber = targetNumber; }
    /// Stops, forgets the callback and shows "0".
    void clear();

    bool running() const { return m_running; }

    bool thousandSplit = true;
    /// Range of an idle step added to the target.
    Engine::Vector2 randDelta{0, 0};
    /// Range of an idle count to a new value.
    Engine::Vector2 randBound{0, 0};
    /// Sign of an idle amount; 0 picks one at random each time.
    int32_t randSign = 1;
    /// Of the counts that are not timed.
    int32_t stepValue = 9;
    int64_t curNumber = 0;
    int64_t targetNumber = 0;

private:
    void Update() override;

    /// Starts counting from `start` towards `end` at a fixed step.
    void StartStepped(int64_t start, int64_t end);
    /// Starts counting from `start` towards `end` in about `time` seconds.
    void StartTimed(int64_t start, int64_t end, float time);
    void LogStart(std::string_view operation, const float* time = nullptr) const;
    int64_t FrameStep() const;
    void Show();
    void Complete();
    void Drift();
    int32_t DriftSign() const;

    bool m_running = false;
    /// Per frame, or per second when timed.
    int64_t m_deltaValue = 0;
    bool m_timerActive = false;
    /// Of a timed count; one of no length ends at its first step.
    float m_time = 0;
    Callback m_completeFunc;
};

}  // namespace XFramework::UI
