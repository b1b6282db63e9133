/*
 * Checks how the guide overlay sorts presses into valid clicks, invalid clicks and presses it
 * ignores, first with posted input on a drawn screen and then from a Lua script. The fixture
 * counts what the guide reports and what the button beneath receives, and the tests tap and
 * compare these counters. A tap that should count has to come after the half-second delay, which
 * runs from the guide's appearance and again from each reset, so the tests step frames before it.
 */
#include "engine/base/Time.h"
#include "engine/input/Input.h"
#include "engine/render/Display.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiFixture.h"
#include "support/LuaTest.h"
#include "ui/GuideImage.h"

using namespace Engine;
using namespace XFramework::UI;

namespace {

// A button at screen pixels 70 to 170, 80 to 180, seen through the guide's hole; the guide covers the screen.
class Guide : public Testing::UiTest {
protected:
    Guide()
        : button(Add<Button>("button", {-200, -400, 100, 100})),
          hole(Add<HoleMaskImage>("hole", {-200, -400, 100, 100})),
          guide(Add<GuideImage>("guide", {-270, -480, 540, 960})) {
        button.sceneObject().AddComponent<Image>().SetColor({0, 1, 0, 1});
        button.onClick.AddListener([this] { ++buttonClicks; });
        guide.SetColor({0, 0, 0, 1});
        guide.target = &hole.rectTransform();
        guide.onClick = [this] { ++clicks; };
        guide.onClickInvalid = [this] { ++invalid; };
    }

    // Down and Up are posted with frames stepped between them, so heldFrames sets how long the
    // press lasts, and one more frame handles the release. At 60 frames a second, 72 frames are a
    // press of 1.2 s.
    static void Tap(Vector2 at, int heldFrames = 1) {
        Input::Post({PointerAction::Kind::Down, at});
        Testing::StepFrames(heldFrames);
        Input::Post({PointerAction::Kind::Up, at});
        Testing::StepFrames();
    }

    // The middle of the hole: -200 plus half the screen's 540 is 70, and half the hole's 100 makes
    // 120; in the same way -400 + 480 + 50 is 130.
    static constexpr Vector2 InHole{120, 130};
    static constexpr Vector2 Elsewhere{400, 700};

    // Members are initialised in the order declared here, so the button is created first and the
    // guide last.
    Button& button;
    HoleMaskImage& hole;
    GuideImage& guide;
    int clicks = 0;
    int invalid = 0;
    int buttonClicks = 0;
};

TEST_F(Guide, ClicksCountOnlyHalfASecondAfterAReset) {
    Testing::StepFrames(18);
    Tap(InHole);
    EXPECT_EQ(clicks + invalid, 0) << "0.33 s after it appeared";
    // 20 frames have gone by with the first tap, so the next press lands in frame 33, at 0.55 s.
    // The refused tap did not start the delay again.
    Testing::StepFrames(12);
    Tap(InHole);
    EXPECT_EQ(clicks, 1);

    guide.Reset();
    Testing::StepFrames(18);
    Tap(InHole);
    EXPECT_EQ(clicks, 1) << "the reset starts the delay again";

    // The delay runs on scaled time; the long press on unscaled time.
    guide.Reset();
    Time::SetTimeScale(0);
    // With the time scale at 0, a second's worth of frames adds nothing to the delay, and
    // enableClick stays false.
    Testing::StepFrames(60);
    Tap(InHole);
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(guide.enableClick);
}

TEST_F(Guide, ALongPressIsIgnoredAndLeavesThePressStateClear) {
    Testing::StepFrames(40);
    Tap(InHole, 72);
    EXPECT_EQ(clicks + invalid, 0);
    EXPECT_FALSE(guide.pressed);
    EXPECT_FALSE(guide.isPressed);
    EXPECT_EQ(guide.pressTime, 0);
    Tap(InHole, 50);
    EXPECT_EQ(clicks, 1) << "a press just under a second still clicks";
}

TEST_F(Guide, AClickOffTheTargetIsInvalidUnlessTheTargetIsNotForced) {
    Testing::StepFrames(40);
    Tap(Elsewhere);
    EXPECT_EQ(invalid, 1);
    EXPECT_EQ(clicks, 0);
    Tap(InHole);
    EXPECT_EQ(clicks, 1);

    guide.forceTarget = false;
    Tap(Elsewhere);
    EXPECT_EQ(clicks, 2);
    EXPECT_EQ(invalid, 1);
}

TEST_F(Guide, AValidClickPassesThroughTheHoleToTheButtonUnderIt) {
    Testing::StepFrames(40);
    const Picture screen = Display::ReadPixels();
    ASSERT_EQ(screen.At(int(InHole.x), int(InHole.y)), (Color32{0, 255, 0, 255})) << "the button shows in the hole";
    ASSERT_EQ(screen.At(int(Elsewhere.x), int(Elsewhere.y)), (Color32{0, 0, 0, 255}));

    Tap(InHole);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(buttonClicks, 0) << "the guide holds clicks back unless it lets them through";

    guide.through = true;
    Tap(InHole);
    EXPECT_EQ(clicks, 2);
    EXPECT_EQ(buttonClicks, 1);

    // An invalid click reaches nothing beneath, and a reset stops clicks going through.
    guide.forceTarget = true;
    Tap(Elsewhere);
    guide.Reset();
    EXPECT_FALSE(guide.through);
    // Without this wait the last tap would be refused because of the delay and would prove nothing
    // about the cleared flag.
    Testing::StepFrames(40);
    Tap(InHole);
    EXPECT_EQ(buttonClicks, 1);
}

class GuideInLua : public Testing::LuaTest {};

TEST_F(GuideInLua, ScriptsSetUpAGuideAndHearItsClicks) {
    // The script calls the pointer handlers itself. The first press counts as a click because the
    // target is not forced; the second is refused because a target is forced but none is set.
    Run(R"(
        local object = Engine.SceneObject("guide")
        local guide = object:AddComponent(XFramework.UI.GuideImage)
        same({guide.forceTarget, guide.through}, {true, false})
        local clicked, refused = 0, 0
        guide.onClick = function() clicked = clicked + 1 end
        guide.onClickInvalid = function() refused = refused + 1 end
        guide.forceTarget = false
        guide.target = object.transform
        step(40)
        same({guide.enableClick, guide.pressed, guide.isPressed, guide.pressTime}, {true, false, false, 0})
        assert(guide.clickTime >= 0.5)
        local event = Engine.PointerEvent()
        guide:OnPointerDown(event)
        assert(guide.pressed)
        guide:OnPointerUp(event)
        guide.forceTarget = true
        guide.target = nil
        guide:OnPointerDown(event)
        guide:OnPointerUp(event)
        same({clicked, refused}, {1, 1})
        guide:Reset()
        assert(rawequal(guide:SetInactive(), guide) and not object.activeSelf)
    )");
}

}  // namespace
