/*
 * Tests the counting number text, the image and slider fills and the scrolling text by stepping
 * frames of a chosen length and comparing what the component shows after them. Many expected
 * values are a rate times the frame's length, so whoever changes either must work out the numbers
 * again. The last test drives the same components from a Lua script.
 */
#include <cmath>
#include <limits>

#include "engine/base/Time.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFixture.h"
#include "support/LuaTest.h"
#include "ui/NumberText.h"
#include "ui/ScrollText.h"
#include "ui/ValueFills.h"

using namespace Engine;
using namespace XFramework::UI;
using testing::ElementsAre;

namespace {

constexpr double Sixtieth = 1.0 / 60;

class NumberTexts : public Testing::UiTest {
protected:
    NumberText& number = Add<NumberText>("number", {0, 0, 400, 50});
    int calls = 0;
    NumberText::Callback counted = [this] { ++calls; };

    /// The texts shown over frames until the count ends, at most `most` of them.
    std::vector<std::string> ShownUntilDone(int most = 1000) {
        std::vector<std::string> shown;
        // Stops at `most` as well, so a count that never ends cannot hang the test, and a test can
        // look at a few frames of a running count.
        while (number.running() && static_cast<int>(shown.size()) < most) {
            Testing::StepFrames(1, Sixtieth);
            shown.push_back(number.text());
        }
        return shown;
    }
};

TEST_F(NumberTexts, AnUntimedCountStepsEachFrameAndLandsOnItsTarget) {
    number.plus(0, counted);
    // The distance of -90 is covered in ten frames, so each step is -9, the last number in the log
    // line.
    number.run(100, 10);
    EXPECT_THAT(ShownUntilDone(), ElementsAre("91", "82", "73", "64", "55", "46", "37", "28", "19", "10"));
    EXPECT_EQ(calls, 1) << "the callback that plus stored is kept by run";
    EXPECT_THAT(Testing::TakeLog(LogType::Log), ElementsAre("plus:0  0  0", "run:100  10  -9"));

    // The target is 10 - 25 = -15 and the step is still -9: 1, -8, then -15, because -17 would
    // pass the target.
    number.runPlus(-25);
    EXPECT_THAT(ShownUntilDone(), ElementsAre("1", "-8", "-15"));
    EXPECT_EQ(calls, 1) << "a callback is called once";
}

TEST_F(NumberTexts, PlusJumpsToTheNewTargetAtTheNextFrame) {
    number.run(1000, 1000);
    ShownUntilDone();
    number.plus(50, counted);
    // plus leaves the text alone until the next frame. The three frames after that would reveal a
    // second call of the callback.
    EXPECT_EQ(number.text(), "1,000");
    Testing::StepFrames();
    EXPECT_EQ(number.text(), "1,050");
    Testing::StepFrames(3);
    EXPECT_EQ(calls, 1);
}

TEST_F(NumberTexts, ATimedCountAddsItsRateTimesTheFrameRoundedUp) {
    number.runTime(0, 1000, 2, counted);
    EXPECT_THAT(Testing::TakeLog(LogType::Log), ElementsAre("runTime:0  1000  500   2"));
    const std::vector<std::string> shown = ShownUntilDone();
    // ceil(500 / 60) = 9 a frame: 111 frames reach 999 and the next lands on the target.
    ASSERT_EQ(shown.size(), 112u);
    EXPECT_EQ(shown[0], "9");
    EXPECT_EQ(shown[110], "999");
    EXPECT_EQ(shown.back(), "1,000");
    EXPECT_EQ(calls, 1);
}

TEST_F(NumberTexts, ASlowTimedCountDownwardsStillEnds) {
    // Its rate of 5 a second rounds up to no step at all in a sixtieth of a second.
    number.runTime(10, 0, 2, counted);
    // It moves by one a frame instead, so the count ends after ten frames, a sixth of a second,
    // not after 2 seconds.
    EXPECT_THAT(ShownUntilDone(), ElementsAre("9", "8", "7", "6", "5", "4", "3", "2", "1", "0"));
    EXPECT_EQ(calls, 1);
}

TEST_F(NumberTexts, ATimedCountStandsStillWhileTimeDoes) {
    number.runTime(10, 0, 2, counted);
    Time::SetTimeScale(0);
    // A frame of no length must not get the step of one that a slow count gets. The count stays at
    // 10, and only the limit of 5 ends the loop.
    EXPECT_THAT(ShownUntilDone(5), ElementsAre("10", "10", "10", "10", "10"));
    Time::SetTimeScale(1);
    Testing::StepFrames();
    EXPECT_EQ(number.text(), "9");
}

TEST_F(NumberTexts, ACountOfNoTimeEndsAtOnce) {
    // No usable rate comes from these times. NaN needs its own case because it fails every ordered
    // comparison, so a plain check for time <= 0 would let it through.
    for (const float time : {0.0f, -1.0f, NAN}) {
        number.runTime(0, 10, time, counted);
        EXPECT_THAT(ShownUntilDone(), ElementsAre("10")) << time;
    }
    EXPECT_EQ(calls, 3);
}

TEST_F(NumberTexts, RunTimeToAnEndCountsFromTheValueShown) {
    number.run(40, 40);
    ShownUntilDone();
    number.runTime(100, 2, counted);
    EXPECT_EQ(number.curNumber, 40);
    EXPECT_EQ(number.targetNumber, 100);
    // 60 in 2 seconds is 30 a second, or half a unit a frame, which rounds up to 1: 60 frames.
    EXPECT_EQ(ShownUntilDone().size(), 60u);
    EXPECT_EQ(calls, 1);
}

TEST_F(NumberTexts, ClearShowsZeroAndForgetsTheCallback) {
    number.runTime(0, 1000, 1, counted);
    Testing::StepFrames(2);
    number.clear();
    EXPECT_EQ(number.text(), "0");
    // run keeps a stored callback, so this count would call `counted` if clear had left it in
    // place.
    number.run(0, 5);
    ShownUntilDone();
    EXPECT_EQ(calls, 0);
}

TEST_F(NumberTexts, ThousandSplitChoosesTheForm) {
    const struct {
        bool split;
        int64_t value;
        const char* shown;
    } cases[] = {
        {false, -1234567, "-1234567"},
        {true, -1234567, "-1,234,567"},
        {true, 999, "999"},
        {true, 9000000000, "9,000,000,000"},
    };
    // Start and end are equal, so one frame shows the value. The last value does not fit 32 bits,
    // so the count must hold 64.
    for (const auto& one : cases) {
        number.thousandSplit = one.split;
        number.run(one.value, one.value);
        Testing::StepFrames();
        EXPECT_EQ(number.text(), one.shown);
    }
}

TEST_F(NumberTexts, AnIdleDriftStartsANewCountWhenOneEnds) {
    // The upper end is left out, so {3, 4} can only give 3 and the random target is known: 2 + 3 =
    // 5.
    number.randDelta = {3, 4};
    number.run(0, 2);
    Testing::StepFrames();
    EXPECT_EQ(number.text(), "2");
    EXPECT_TRUE(number.running());
    EXPECT_EQ(number.targetNumber, 5);

    number.randSign = -1;
    Testing::StepFrames();
    // The count has reached 5 and the next one goes to 5 - 3.
    EXPECT_EQ(number.targetNumber, 2) << "the sign turns the drift down";
}

TEST_F(NumberTexts, ADriftToABoundCountsToANewValue) {
    // A bound gives the target itself, not a distance: 70, not 1 + 70. The value is still 1, as
    // the new count has not moved yet.
    number.randBound = {70, 71};
    number.run(0, 1);
    Testing::StepFrames();
    EXPECT_EQ(number.targetNumber, 70);
    EXPECT_EQ(number.curNumber, 1);
}

TEST_F(NumberTexts, ADriftRangeBeyondTheIntegersCountsToTheSmallestOne) {
    // Converting a NaN, or a float beyond the range of int, is undefined in C++, so the test pins
    // one result for both.
    for (const float low : {1e20f, std::nanf("")}) {
        number.clear();
        number.randBound = {low, 1e20f};
        number.run(0, 1);
        Testing::StepFrames();
        EXPECT_EQ(number.targetNumber, std::numeric_limits<int>::min()) << low;
    }
}

/// A filled image or a slider beside its fill.
class ValueFills : public Testing::UiTest {};

TEST_F(ValueFills, AnImageFillsAtItsSpeedAndReportsEveryValue) {
    Image& image = Add<Image>("bar", {0, 0, 100, 10});
    auto& fill = image.sceneObject().AddComponent<ImageFill>();
    EXPECT_EQ(image.fillAmount(), 0) << "set to the start value at creation";
    std::vector<float> heard;
    fill.fillCallback = [&](float value) { heard.push_back(value); };
    // At 0.5 a second, a frame of 0.25 seconds adds 0.125, so eight frames reach 1. The ninth
    // would reveal a callback after the stop.
    fill.Reset(0, 1, 0.5f, true, false);
    Testing::StepFrames(9, 0.25);
    ASSERT_EQ(heard.size(), 8u) << "it stops once at the end";
    for (size_t i = 0; i + 1 < heard.size(); ++i) EXPECT_FLOAT_EQ(heard[i], 0.125f * (i + 1));
    EXPECT_EQ(heard.back(), 1);
    EXPECT_FALSE(fill.fillActive);
}

TEST_F(ValueFills, ASliderTurnsRoundWhenTheEndMovesBehindIt) {
    Slider& slider = Add<Slider>("slider", {0, 0, 100, 10});
    slider.SetMaxValue(10);
    auto& fill = slider.sceneObject().AddComponent<SliderFill>();
    fill.Reset(2, 8, 4, true, false);
    Testing::StepFrames(2, 0.25);
    EXPECT_FLOAT_EQ(slider.value(), 4);
    // The slider stands at 4 and moves 4 * 0.25 = 1 a frame, so the new end reverses it: 3, 2, 1.
    // One of the last three frames is to spare.
    fill.SetEndValue(1, true);
    Testing::StepFrames(1, 0.25);
    EXPECT_FLOAT_EQ(slider.value(), 3);
    Testing::StepFrames(3, 0.25);
    EXPECT_FLOAT_EQ(slider.value(), 1);
    EXPECT_FALSE(fill.fillActive);
}

TEST_F(ValueFills, AnEndOutsideTheTargetsRangeIsNeverReached) {
    Image& image = Add<Image>("bar", {0, 0, 100, 10});
    auto& fill = image.sceneObject().AddComponent<ImageFill>();
    std::vector<float> heard;
    fill.fillCallback = [&](float value) { heard.push_back(value); };
    // After 0.75 the image holds the value at 1. The end of 2 stays out of reach, so the fill
    // stays active and reports 1 at each frame.
    fill.Reset(0.5f, 2, 1, true, false);
    Testing::StepFrames(4, 0.25);
    EXPECT_THAT(heard, ElementsAre(0.75f, 1, 1, 1));
    EXPECT_TRUE(fill.fillActive);
}

TEST_F(ValueFills, ScaledTimeStopsAFillThatDoesNotIgnoreIt) {
    Image& scaled = Add<Image>("scaled", {0, 0, 100, 10});
    Image& unscaled = Add<Image>("unscaled", {0, 20, 100, 10});
    // The two differ only in the last argument, which makes a fill ignore the time scale.
    scaled.sceneObject().AddComponent<ImageFill>().Reset(0, 1, 1, true, false);
    unscaled.sceneObject().AddComponent<ImageFill>().Reset(0, 1, 1, true, true);
    Time::SetTimeScale(0);
    Testing::StepFrames(2, 0.25);
    EXPECT_EQ(scaled.fillAmount(), 0);
    EXPECT_FLOAT_EQ(unscaled.fillAmount(), 0.5f);
}

TEST_F(ValueFills, AFillWithNothingToFillWarnsAndDoesNothing) {
    SceneObject& lone = SceneObject::Create("lone", &canvasObject.transform());
    auto& fill = lone.AddComponent<SliderFill>();
    EXPECT_THAT(Testing::TakeLog(LogType::Warning), ElementsAre("\"lone\" has no slider to fill"));
    // Reset still marks the fill active, and the frames after it must pass without a slider.
    fill.Reset(0, 1, 1, true, false);
    Testing::StepFrames(2);
    EXPECT_TRUE(fill.fillActive);
}

class ScrollTexts : public Testing::UiTest {
protected:
    /// A scrolling text in a parent as wide as its text less `hidden`.
    ScrollText& Marquee(const std::string& line, float hidden) {
        // Measures the line first, so that `hidden` holds whatever the font's widths are; the
        // probe is then switched off. The box becomes the parent, whose width decides whether the
        // text scrolls.
        Text& probe = Add<Text>("probe", {0, 0, 1000, 40});
        probe.SetText(line);
        const float width = probe.preferredWidth();
        probe.sceneObject().SetActive(false);
        Engine::RectTransform& box = Add<Image>("box", {0, 0, width - hidden, 40}).rectTransform();
        ScrollText& text = Add<ScrollText>("marquee", {0, 0, 1000, 40}, &box);
        text.SetText(line);
        return text;
    }
    static float X(const ScrollText& text) { return text.rectTransform().anchoredPosition().x; }
};

TEST_F(ScrollTexts, ANarrowOverflowStaysCentredAndAWiderOneScrolls) {
    // An overflow of 4 does not scroll and one of 5 does. A scrolling text is anchored at its
    // parent's left edge, so position 0 shows its start.
    ScrollText& narrow = Marquee("Four units too wide", 4);
    EXPECT_FALSE(narrow.scrolls());
    EXPECT_EQ(narrow.rectTransform().pivot(), Vector2(0.5f, 0.5f));
    EXPECT_EQ(narrow.rectTransform().anchorMin(), Vector2(0.5f, 0.5f));

    ScrollText& wide = Marquee("Five units too wide", 5);
    EXPECT_TRUE(wide.scrolls());
    EXPECT_NEAR(wide.sizeDif(), 5, 1e-3);
    EXPECT_EQ(wide.rectTransform().pivot(), Vector2(0, 0.5f));
    EXPECT_EQ(wide.rectTransform().anchorMax(), Vector2(0, 0.5f));
}

TEST_F(ScrollTexts, RestsJumpsRestsScrollsToTheEndAndStartsAgain) {
    ScrollText& text = Marquee("A long line that is hidden in part", 15);
    text.moveSpeed = 40;
    text.waitTime = 0.5f;
    Testing::StepFrames(2, 0.25);  // the first rest ends with the jump to the start
    Testing::StepFrames(1, 0.25);  // and a second rest begins
    EXPECT_EQ(X(text), 0);
    std::vector<float> xs;
    for (int i = 0; i < 3; ++i) {
        Testing::StepFrames(1, 0.25);
        xs.push_back(X(text));
    }
    // A frame moves 40 * 0.25 = 10. At -10, 5 of the hidden 15 are still to come; -20 is past
    // them, so the next frame rests.
    EXPECT_THAT(xs, ElementsAre(-10, -20, -20)) << "it rests once the hidden part has passed";
    Testing::StepFrames(1, 0.25);
    EXPECT_EQ(X(text), 0) << "and jumps back";

    text.SetText("short");
    EXPECT_FALSE(text.scrolls());
    Testing::StepFrames(4, 0.25);
    EXPECT_EQ(X(text), 0);
}

TEST_F(ScrollTexts, TimeScaleZeroHoldsTheMarquee) {
    ScrollText& text = Marquee("A long line that is hidden in part", 20);
    text.waitTime = 0;
    Testing::StepFrames(2, 0.25);
    Time::SetTimeScale(0);
    const float held = X(text);
    Testing::StepFrames(4, 0.25);
    EXPECT_EQ(X(text), held);
}

class LuaAnimatedValues : public Testing::LuaTest {};

// Calls that start a count return the component, so scripts can chain them. In the first chain
// plus moves the target from 10 to 15, and the next frame lands there. A time of 0 ends a count in
// one frame, which takes `done` from 1 to 11. The fill last runs from 0.25 towards 0 in a frame
// worth 0.5 and stops at 0, not below.
TEST_F(LuaAnimatedValues, ScriptsChainCountsAndDriveFillsAndMarquees) {
    Run(R"(
        local UI = XFramework.UI
        local canvas = Engine.SceneObject("Canvas")
        canvas:AddComponent(Engine.Canvas)
        local object = Engine.SceneObject("number")
        object.transform.parent = canvas.transform
        local number = object:AddComponent(UI.NumberText)
        number.thousandSplit = false
        number.stepValue = 4
        local done = 0
        same(number:run(0, 10):plus(5, function() done = done + 1 end), number)
        same(number.running, true)
        step()
        same(number.running, false)
        same(number.text, "15")
        same(done, 1)
        number:runTime(25, 0, function() done = done + 10 end)
        step()
        same({number.curNumber, number.targetNumber, done}, {25, 25, 11})
        same(number:runPlusTime(5, 0, nil):runPlus(1):run(3), number)
        number:runComplete()
        same(number.curNumber, number.targetNumber)
        number:clear()
        same(number.text, "0")
        same(number:SetActive(), number)

        local bar = Engine.SceneObject("bar")
        bar.transform.parent = canvas.transform
        local image = bar:AddComponent(Engine.Image)
        local fill = bar:AddComponent(UI.ImageFill)
        local last
        fill.fillCallback = function(value) last = value end
        fill:Reset(0, 0.5, 1, true, false)
        step(1, 0.25)
        same({last, fill.startValue, fill.fillActive}, {0.25, 0.25, true})
        fill:Stop()
        step(1, 0.25)
        same(image.fillAmount, 0.25)
        fill:SetEndValue(0, false)
        fill:Run()
        step(1, 0.5)
        same({last, fill.fillActive}, {0, false})

        local line = Engine.SceneObject("line")
        line.transform.parent = canvas.transform
        local marquee = line:AddComponent(UI.ScrollText)
        marquee.moveSpeed = 30
        marquee.waitTime = 2
        marquee.text = "words"
        same({marquee.text, marquee.moveSpeed, marquee.waitTime}, {"words", 30, 2})
        -- The canvas has room for it.
        same({marquee.scrolls, marquee.sizeDif}, {false, 0})
    )");
    // Drops the lines that the counts logged; tests above check their wording.
    Testing::TakeLog();
}

}  // namespace
