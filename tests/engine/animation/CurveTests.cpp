/*
 * Evaluates animation curves and colour gradients at chosen times and compares the results with
 * values worked out by hand. Tables hold the cases of plain evaluation and of wrapping outside the
 * keys. The same types are then read from JSON, written back and compared with themselves, and at
 * the end built and evaluated from Lua.
 */
#include <cmath>

#include "engine/animation/AnimationCurve.h"
#include "engine/animation/Gradient.h"
#include "engine/assets/SavedObjects.h"
#include "support/LuaTest.h"

using namespace Engine;
using testing::HasSubstr;

namespace {

// Serves as a tangent that holds a key's value and as a time beyond any lap. As the time of a key
// it is refused.
constexpr float Endless = std::numeric_limits<float>::infinity();

TEST(AnimationCurve, EvaluatesThroughItsKeysAndTangents) {
    // A key is written as time, value, in tangent and out tangent. Two keys at the same time make
    // a jump, and at that time the later of them counts.
    const struct {
        const char* what;
        AnimationCurve curve;
        float time;
        float expected;
    } cases[] = {
        {"linear inside", AnimationCurve::Linear(0, 0, 2, 4), 0.5f, 1},
        {"linear before", AnimationCurve::Linear(0, 0, 2, 4), -1, 0},
        {"linear after", AnimationCurve::Linear(0, 0, 2, 4), 3, 4},
        {"flat ends", AnimationCurve{{0, 0, 0.0f, 0.0f}, {1, 1, 0.0f, 0.0f}}, 0.25f, 0.15625f},
        {"flat ends, middle", AnimationCurve{{0, 0, 0.0f, 0.0f}, {1, 1, 0.0f, 0.0f}}, 0.5f, 0.5f},
        {"steep start, flat end", AnimationCurve{{0, 0, 0.0f, 2.0f}, {1, 1, 0.0f, 0.0f}}, 0.5f, 0.75f},
        {"overshoot", AnimationCurve{{0, 0, 0.0f, 4.0f}, {1, 1, 4.0f, 0.0f}}, 0.5f, 0.5f},
        {"bulge", AnimationCurve{{0, 0, 0.0f, 4.0f}, {1, 0, -4.0f, 0.0f}}, 0.5f, 1},
        {"held by an endless tangent", AnimationCurve{{0, 1, 0.0f, Endless}, {1, 3}}, 0.9f, 1},
        {"before a jump", AnimationCurve{{0, 0}, {1, 0}, {1, 5}, {2, 5}}, 0.999f, 0},
        {"at a jump", AnimationCurve{{0, 0}, {1, 0}, {1, 5}, {2, 5}}, 1, 5},
        {"keys given out of order", AnimationCurve{{2, 4}, {0, 0}}, 1, 2},
        {"one key", AnimationCurve{{5, 7}}, -100, 7},
        {"no key", AnimationCurve(), 1, 0},
        {"no time", AnimationCurve::Linear(0, 3, 1, 4), std::nanf(""), 3},
    };
    // Between keys the curve is a cubic through both values and tangents. With flat ends, 0.25
    // gives 3 * 0.0625 - 2 * 0.015625 = 0.15625. At the middle each slope adds or takes an eighth
    // of itself, so the steep start gives 0.5 + 2/8 = 0.75.
    for (const auto& [what, curve, time, expected] : cases) EXPECT_FLOAT_EQ(curve.Evaluate(time), expected) << what;
}

TEST(AnimationCurve, WrapsBeforeItsFirstKeyAndAfterItsLast) {
    // Inside its keys this curve is time - 1, and a lap is 2 long. Looped, 7.5 is 4.5 past the
    // end, which leaves 0.5 of a lap and the value 0.5. Going to and fro, 3.5 is 0.5 back from the
    // end, which gives 1.5. An endless time has no place in a lap and gives the value at the
    // nearer end.
    AnimationCurve curve = AnimationCurve::Linear(1, 0, 3, 2);
    const struct {
        WrapMode pre;
        WrapMode post;
        float time;
        float expected;
    } cases[] = {
        {WrapMode::Clamp, WrapMode::Clamp, 5, 2},          {WrapMode::Clamp, WrapMode::Loop, 3.5f, 0.5f},
        {WrapMode::Clamp, WrapMode::Loop, 7.5f, 0.5f},     {WrapMode::Clamp, WrapMode::PingPong, 3.5f, 1.5f},
        {WrapMode::Clamp, WrapMode::PingPong, 5.5f, 0.5f}, {WrapMode::Loop, WrapMode::Clamp, 0.5f, 1.5f},
        {WrapMode::PingPong, WrapMode::Clamp, 0.5f, 0.5f}, {WrapMode::Loop, WrapMode::Loop, -Endless, 0},
        {WrapMode::Loop, WrapMode::Loop, Endless, 2},
    };
    for (const auto& [pre, post, time, expected] : cases) {
        curve.preWrapMode = pre;
        curve.postWrapMode = post;
        EXPECT_FLOAT_EQ(curve.Evaluate(time), expected) << "at " << time;
    }
    // A curve of one instant has no lap to repeat.
    AnimationCurve instant{{1, 4}, {1, 6}};
    instant.postWrapMode = WrapMode::Loop;
    EXPECT_FLOAT_EQ(instant.Evaluate(2), 6);
}

TEST(AnimationCurve, RefusesKeysThatAreNotFinite) {
    AnimationCurve curve = AnimationCurve::Linear();
    EXPECT_THROW(curve.SetKeys({{Endless, 0}, {1, 1}}), Error);
    EXPECT_THROW(curve.SetKeys({{0, std::nanf("")}}), Error);
    // A refused list leaves the curve as it was, with the two keys of the default line.
    EXPECT_EQ(curve.length(), 2);
}

TEST(AnimationCurve, IsReadFromSavedDataAndSurvivesACopy) {
    const Value saved = ReadJson(R"({"keys": [[0, 0], [1, 2, 0, 0]], "postWrapMode": "PingPong"})", "curve.json");
    const auto curve = FromValue<AnimationCurve>(saved);
    ASSERT_EQ(curve.length(), 2);
    // A tangent left out of the file stays unset, which is not the same as a flat tangent of 0.
    EXPECT_EQ(curve.keys()[0].outTangent, std::nullopt);
    EXPECT_EQ(curve.keys()[1].inTangent, 0);
    EXPECT_EQ(curve.postWrapMode, WrapMode::PingPong);
    EXPECT_EQ(FromValue<AnimationCurve>(ToValue(curve)), curve);

    // Gives the message of the error, or an empty text when nothing is thrown, so that a mistake
    // which is wrongly accepted fails the comparison.
    const auto errorOf = [](std::string_view json) {
        try {
            FromValue<AnimationCurve>(ReadJson(json, "curve.json"));
        } catch (const Error& error) {
            return std::string(error.what());
        }
        return std::string();
    };
    EXPECT_THAT(errorOf(R"({"keys": [[0, "high"]]})"), HasSubstr("expected number, got string"));
    EXPECT_THAT(errorOf(R"({"keys": [[0, 1]], "postWrapMode": "Bounce"})"), HasSubstr("Engine.WrapMode"));
    EXPECT_THAT(errorOf(R"({"kees": []})"), HasSubstr("no saved field \"kees\""));
}

TEST(Gradient, BlendsItsColourAndItsAlphaByTheirOwnKeys) {
    // The alpha keys alone decide the alpha, and the 0.2 in the first colour key is ignored. At
    // 0.25 the colour is a quarter of the way to blue, while the alpha is halfway from 1 to 0.
    Gradient gradient({{0, Color{1, 0, 0, 0.2f}}, {1, Color{0, 0, 1, 1}}}, {{0, 1}, {0.5f, 0}});
    const Color blended = gradient.Evaluate(0.25f);
    EXPECT_FLOAT_EQ(blended.r, 0.75f);
    EXPECT_FLOAT_EQ(blended.b, 0.25f);
    EXPECT_FLOAT_EQ(blended.a, 0.5f);
    EXPECT_EQ(gradient.Evaluate(2), (Color{0, 0, 1, 0}));

    // Fixed holds the value of the latest key reached, and a key counts from its own time on: at
    // 0.5 the alpha is already 0 while the colour is still red.
    gradient.mode = GradientMode::Fixed;
    EXPECT_EQ(gradient.Evaluate(0.25f), (Color{1, 0, 0, 1}));
    EXPECT_EQ(gradient.Evaluate(0.5f), (Color{1, 0, 0, 0}));

    EXPECT_EQ(Gradient().Evaluate(0.5f), Color::white());
    EXPECT_EQ(Gradient({{0.5f, Color::black()}}).Evaluate(std::nanf("")), Color::black());
}

TEST(Gradient, IsReadFromSavedData) {
    const Value saved =
        ReadJson(R"({"colorKeys": [[1, "#0000FF"], [0, "#FF0000"]], "alphaKeys": [[0, 1], [1, 0]], "mode": "Fixed"})",
                 "sky.json");
    const auto gradient = FromValue<Gradient>(saved);
    EXPECT_EQ(gradient.mode, GradientMode::Fixed);
    // The file lists the key at 1 before the key at 0, so red at 0.5 shows that keys are put in
    // order of time.
    EXPECT_EQ(gradient.Evaluate(0.5f), (Color{1, 0, 0, 1}));
    EXPECT_EQ(FromValue<Gradient>(ToValue(gradient)), gradient);
}

using CurvesFromLua = Testing::LuaTest;

TEST_F(CurvesFromLua, MakeAndEvaluateCurvesAndGradients) {
    // Keys may be Keyframe objects or plain tables. For the looped curve, 1.5 is 0.5 in the second
    // lap. The tangent left out takes the slope of the straight line, 2, and the other is flat, so
    // the value is 2 + 2/8 = 2.25.
    Run(R"(
        local curve = Engine.AnimationCurve({Engine.Keyframe(0, 0), Engine.Keyframe(2, 10)})
        same(curve:Evaluate(0.5), 2.5)
        same(curve.length, 2)
        local made = Engine.AnimationCurve({Engine.Keyframe(0, 1), {1, 3, 0, 0}})
        made.postWrapMode = Engine.WrapMode.Loop
        same(made:Evaluate(1.5), 2.25)
        same(made.keys[2].inTangent, 0)
        same(made.keys[1].outTangent, nil)

        local gradient = Engine.Gradient({{0, Engine.Color.black}, {1, Engine.Color.white}}, {{0, 0.5}})
        local grey = gradient:Evaluate(0.5)
        same({grey.r, grey.g, grey.b, grey.a}, {0.5, 0.5, 0.5, 0.5})
    )");
}

}  // namespace
