/*
 * Plays tweens over frames of known length and compares the property that each one drives with a
 * value worked out beforehand. The timing tests share Tweened, a panel that a UITweenScale grows,
 * and count its completions; the others add further kinds of tween directly, from saved content or
 * from Lua. A run begins with Play, PlayReverse or playOnStart, and frames then carry it on in
 * scaled time. Where timing is not in question, UpdateTweenValue sets a point of the way at once,
 * without a frame.
 */
#include <cmath>

#include "engine/assets/SavedObjects.h"
#include "engine/base/Time.h"
#include "engine/meta/TypeBuilder.h"
#include "engine/world/Instantiate.h"
#include "engine/world/RectTransform.h"
#include "engine/world/SceneObject.h"
#include "support/LuaTest.h"
#include "ui/UITweens.h"

using namespace Engine;
using namespace XFramework::UI::Tweening;
using testing::ElementsAre;
using testing::HasSubstr;

namespace {

// A power of two, which float and double hold exactly, so sums of frames meet a duration without
// rounding: four make 0.5 s.
constexpr double Frame = 0.125;

/// Sets up a tween as the content does, before it wakes.
template <class T>
T& AddTween(SceneObject& object, const TweenState& state, Vector3 from, Vector3 to) {
    return object.AddComponent<T>([&](T& tween) {
        // The state is written through the field's saved name, as a Value, so the name has to
        // match a saved field of T.
        TypeOf<T>().FindSavedField("m_TweenState")->Set(tween, ToValue(state));
        tween.from = from;
        tween.to = to;
    });
}

/// A panel that a tween grows from 1 to 3 wide, with the completions that it raises.
struct Tweened {
    explicit Tweened(TweenState state) : tween(AddTween<UITweenScale>(object, state, Vector3(1), {3, 3, 1})) {
        // The listener keeps this, so a Tweened has to stay where it was made for as long as its
        // tween can complete.
        tween.onComplete().AddListener([this](Tween* finished) {
            EXPECT_EQ(finished, &tween);
            ++completions;
        });
    }
    float width() const { return object.transform().localScale().x; }

    // Has to stay declared before tween: members are initialised in this order, and tween is added
    // to object.
    SceneObject& object = SceneObject::Create("Panel");
    UITweenScale& tween;
    int completions = 0;
};

TweenState Timed(float duration, TweenStyle style = TweenStyle::Once, float delay = 0) {
    TweenState state;
    state.duration = duration;
    state.style = style;
    state.delay = delay;
    return state;
}

TEST(Tween, RunsAlongItsCurveInScaledTime) {
    Tweened grow(Timed(0.5f));
    grow.tween.Play();
    // Half of the 0.5 s gives half of the way, 1 + 2 * 0.5 = 2. The first frame after Play already
    // counts.
    Testing::StepFrames(2, Frame);
    EXPECT_FLOAT_EQ(grow.width(), 2);
    EXPECT_TRUE(grow.tween.isPlaying());

    Time::SetTimeScale(0);
    Testing::StepFrames(4, Frame);
    EXPECT_FLOAT_EQ(grow.width(), 2);
    Time::SetTimeScale(1);

    Testing::StepFrames(2, Frame);
    EXPECT_EQ(grow.object.transform().localScale(), Vector3(3, 3, 1));
    EXPECT_FALSE(grow.tween.isPlaying());
    EXPECT_EQ(grow.completions, 1);
    // Frames after the end must not raise the completion again.
    Testing::StepFrames(2, Frame);
    EXPECT_EQ(grow.completions, 1);

    // Back the same way, to its start, with a second completion.
    grow.tween.PlayReverse(true);
    Testing::StepFrames(1, Frame);
    EXPECT_FLOAT_EQ(grow.width(), 2.5f);
    Testing::StepFrames(3, Frame);
    EXPECT_EQ(grow.object.transform().localScale(), Vector3(1));
    EXPECT_EQ(grow.completions, 2);
    EXPECT_EQ(grow.tween.direction(), TweenDirection::Reverse);
}

TEST(Tween, WaitsItsDelayOncePerPlay) {
    // The 1 s delay takes 8 frames and counts scaled time, as the run does, so the four frames at
    // scale 0 use up none of it.
    Tweened grow(Timed(0.5f, TweenStyle::Loop, 1));
    grow.tween.Play();
    Time::SetTimeScale(0);
    Testing::StepFrames(4, Frame);
    Time::SetTimeScale(1);
    // The frame that completes the delay still waits; the steps begin with the next.
    Testing::StepFrames(8, Frame);
    EXPECT_FLOAT_EQ(grow.width(), 1);
    Testing::StepFrames(1, Frame);
    EXPECT_FLOAT_EQ(grow.width(), 1.5f);
    // At the end a loop shows the end, then starts over at once.
    Testing::StepFrames(3, Frame);
    EXPECT_FLOAT_EQ(grow.width(), 3);
    Testing::StepFrames(1, Frame);
    // 1.5 rather than 1: the second round neither waits the delay again nor spends a frame at the
    // start.
    EXPECT_FLOAT_EQ(grow.width(), 1.5f);
    EXPECT_EQ(grow.completions, 0);
}

TEST(Tween, PingpongTurnsAtBothEndsAndNeverCompletes) {
    Tweened grow(Timed(0.25f, TweenStyle::Pingpong));
    grow.tween.Play();
    std::vector<float> widths;
    for (int i = 0; i < 6; ++i) {
        Testing::StepFrames(1, Frame);
        widths.push_back(grow.width());
    }
    // One way takes two frames, so each frame moves the width by 1 and an end shows for a single
    // frame.
    EXPECT_THAT(widths, ElementsAre(2, 3, 2, 1, 2, 3));
    EXPECT_TRUE(grow.tween.isPlaying());
    EXPECT_EQ(grow.completions, 0);
}

TEST(Tween, StopKeepsTheValueAndResetGoesBackToWhereTheRunBegan) {
    Tweened grow(Timed(1));
    grow.tween.Play();
    Testing::StepFrames(2, Frame);
    grow.tween.Stop();
    Testing::StepFrames(2, Frame);
    EXPECT_FLOAT_EQ(grow.width(), 1.5f);
    grow.tween.Reset();
    EXPECT_FLOAT_EQ(grow.width(), 1);

    grow.tween.PlayReverse(true);
    Testing::StepFrames(2, Frame);
    grow.tween.Reset();
    // A run backwards begins at the far end, so Reset returns to 3, where after the forward run it
    // went to 1.
    EXPECT_FLOAT_EQ(grow.width(), 3);
    EXPECT_FALSE(grow.tween.isPlaying());
    EXPECT_EQ(grow.completions, 0);
}

TEST(Tween, PlayingBackBeforeAnyPlayStaysAtTheStart) {
    Tweened grow(Timed(0.5f));
    // Nothing has moved the tween from its start, so there is no way to go back; it still
    // completes, and does so once within the five frames.
    grow.tween.PlayReverse(true);
    for (int i = 0; i < 5; ++i) {
        Testing::StepFrames(1, Frame);
        EXPECT_FLOAT_EQ(grow.width(), 1);
    }
    EXPECT_EQ(grow.completions, 1);
}

TEST(Tween, WithoutDurationEndsInTheFirstFrameThatHasTime) {
    Tweened grow(Timed(0, TweenStyle::Pingpong));
    grow.tween.Play();
    // A frame of 0 s must leave the value alone even though the duration is 0 too. The next one
    // has time and covers the whole way, and Pingpong then goes back in one more.
    Testing::StepFrames(1, 0);
    EXPECT_FLOAT_EQ(grow.width(), 1);
    Testing::StepFrames(1, Frame);
    EXPECT_FLOAT_EQ(grow.width(), 3);
    Testing::StepFrames(1, Frame);
    EXPECT_FLOAT_EQ(grow.width(), 1);

    Tweened once(Timed(0));
    once.tween.Play();
    Testing::StepFrames(1, 0);
    Testing::StepFrames(1, Frame);
    EXPECT_FLOAT_EQ(once.width(), 3);
    EXPECT_EQ(once.completions, 1);
}

TEST(Tween, EachKindWritesItsOwnProperty) {
    SceneObject& panel = SceneObject::Create("Panel");
    RectTransform& rect = panel.rectTransform();
    const Vector3 from(10, 20, 30);
    const Vector3 to(30, 40, 50);
    const Vector3 middle(20, 30, 40);
    // A size has two components, so its reader fills in 40, the middle of z, to pass the shared
    // check. The tolerance leaves room for float error, as in angles read back from a rotation.
    const struct {
        TweenBase& tween;
        std::function<Vector3()> read;
    } kinds[] = {
        {AddTween<UITweenAnchoredPosition>(panel, {}, from, to), [&] { return rect.anchoredPosition3D(); }},
        {AddTween<UITweenRotate>(panel, {}, from, to), [&] { return rect.localEulerAngles(); }},
        {AddTween<UITweenScale>(panel, {}, from, to), [&] { return rect.localScale(); }},
        {AddTween<UITweenSize>(panel, {}, from, to), [&] { return Vector3(rect.sizeDelta(), 40); }},
    };
    for (const auto& [tween, read] : kinds) {
        tween.Play();
        tween.UpdateTweenValue(0.5f);
        const Vector3 shown = read();
        for (int i = 0; i < 3; ++i) EXPECT_NEAR(shown[i], middle[i], 1e-4) << TypeOf(tween).name();
        tween.UpdateTweenValueToEnd();
        EXPECT_NEAR(read().x, to.x, 1e-4) << TypeOf(tween).name();
    }
}

TEST(Tween, FadesAndTintsTheGraphicAndTheGroupOfItsObject) {
    SceneObject& badge = SceneObject::Create("Badge");
    Graphic& graphic = badge.AddComponent<Graphic>();
    const CanvasGroup& group = badge.AddComponent<CanvasGroup>();
    graphic.SetColor({1, 0.5f, 0, 1});
    auto& fade = badge.AddComponent<UITweenAlpha>([](UITweenAlpha& self) { self.to = 1; });
    auto& groupFade = badge.AddComponent<UITweenCanvasGroupAlpha>([](UITweenCanvasGroupAlpha& self) {
        self.from = 1;
        self.to = 0.5f;
    });
    fade.Play();
    groupFade.Play();
    // The fade keeps the colour that the graphic had when the fade was made.
    graphic.SetColor(Color::black());
    // Half of the default duration of 1 s: the fade reaches 0.5 on its way from 0 to 1, and the
    // group 0.75 between 1 and 0.5.
    Testing::StepFrames(4, Frame);
    EXPECT_EQ(graphic.color(), (Color{1, 0.5f, 0, 0.5f}));
    EXPECT_FLOAT_EQ(group.alpha(), 0.75f);

    auto& tint = badge.AddComponent<UITweenColor>();
    EXPECT_EQ(tint.from, Color::white());
    tint.to = Color::clear();
    tint.Play();
    tint.UpdateTweenValue(0.25f);
    // A quarter of the way from white to clear lowers all four components, alpha too, from 1 to
    // 0.75.
    EXPECT_EQ(graphic.color(), (Color{0.75f, 0.75f, 0.75f, 0.75f}));

    // Without the component that it drives, a tween says so once and shows nothing.
    auto& lost = SceneObject::Create("Lost").AddComponent<UITweenColor>();
    EXPECT_THAT(Testing::TakeErrors(), ElementsAre(HasSubstr("UITweenColor of \"Lost\" needs a Graphic")));
    lost.Play();
    Testing::StepFrames(10, Frame);
    EXPECT_FALSE(lost.isPlaying());
}

TEST(Tween, APositionTweenTakesItsEndsFromTwoTransforms) {
    SceneObject& start = SceneObject::Create("Start");
    SceneObject& end = SceneObject::Create("End");
    start.transform().SetPosition({0, 10, 0});
    end.transform().SetPosition({100, 10, 0});
    // As a child of End, the mover has a local x of -75 when it stands at 25, so the check below
    // shows that the tween works in world positions.
    SceneObject& mover = SceneObject::Create("Mover", &end.transform());
    auto& tween = mover.AddComponent<UITweenPosition>([&](UITweenPosition& self) {
        self.from_0 = &start.transform();
        self.to_0 = &end.transform();
    });
    tween.Play();
    tween.UpdateTweenValue(0.25f);
    EXPECT_EQ(mover.transform().position(), Vector3(25, 10, 0));

    SceneObject::Create("Lost").AddComponent<UITweenPosition>();
    EXPECT_THAT(Testing::TakeErrors(), ElementsAre(HasSubstr("needs the transforms from_0 and to_0")));
}

TEST(Tween, ComesFromContentAndPlaysAtStart) {
    const SavedFile file =
        ReadSavedFile(R"({"name": "Badge", "components": [{"type": "XFramework.UI.Tweening.UITweenScale",
        "from": [0, 0, 1], "to": [2, 2, 1],
        "m_TweenState": {"duration": 2, "style": "Once", "playOnStart": true,
                         "curve": {"keys": [[0, 0, 0, 0], [1, 1, 0, 0]]}}}]})",
                      "ui/Badge.json", {});
    SceneObject& badge = Instantiate(*file.roots[0]);
    const auto& tween = *badge.GetComponent<UITweenScale>();
    EXPECT_FLOAT_EQ(tween.tweenState().speed(), 0.5f);
    EXPECT_EQ(tween.tweenState().curveKeyLength(), 2);
    Testing::StepFrames(4, 0.25);
    // Half the time, and half the way on a curve that is flat at both ends.
    EXPECT_FLOAT_EQ(badge.transform().localScale().x, 1);
    Testing::StepFrames(2, 0.25);
    // After 1.5 s of 2, t is 0.75, and the curve gives 3 * 0.5625 - 2 * 0.421875 = 0.84375 of the
    // way to 2.
    EXPECT_FLOAT_EQ(badge.transform().localScale().x, 2 * 0.84375f);
}

using TweensFromLua = Testing::LuaTest;

TEST_F(TweensFromLua, MakeTweensAndHearTheirEnd) {
    // Scripts can add UITweenRotate and UITweenAnchoredPosition, while T.UITweenScale is nil to
    // them. Thirty steps of 1/30 s fill the default duration of 1 s, so the turn ends at 90 and
    // reports once, passing itself. UpdateTweenValue(0.5) puts x at 50 of 100 without a step.
    // SetInactive returns the tween, so calls can be chained, and a TweenEvent made in Lua hands
    // its listener what Invoke was given.
    Run(R"(
        local T = XFramework.UI.Tweening
        same(T.UITweenScale, nil)
        local panel = Engine.SceneObject("Panel")
        local turn = panel:AddComponent(T.UITweenRotate)
        turn.from = Engine.Vector3(0, 0, 0)
        turn.to = Engine.Vector3(0, 0, 90)
        local ended = 0
        turn.onComplete:AddListener(function(tween) ended = ended + 1; same(tween, turn) end)
        turn:Play()
        same(turn.delta.z, 90)
        step(30, 1 / 30)
        same(panel.transform.localEulerAngles.z, 90)
        same(ended, 1)
        same(turn.isPlaying, false)
        same(turn.tweenState.duration, 1)

        local slide = panel:AddComponent(T.UITweenAnchoredPosition)
        slide.to = Engine.Vector3(100, 0, 0)
        slide:Play()
        slide:UpdateTweenValue(0.5)
        same(panel.transform.anchoredPosition.x, 50)
        slide:UpdateTweenValueToBegin()
        same(panel.transform.anchoredPosition.x, 0)
        same(slide.rectTransform, panel.transform)
        same(slide:SetInactive(), slide)

        local event = T.TweenEvent()
        local heard
        event:AddListener(function(tween) heard = tween end)
        event:Invoke(slide)
        same(heard, slide)
    )");
}

}  // namespace
