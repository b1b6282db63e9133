/*
 * Drives a button and a toggle through their pointer handlers and setters, and checks what they
 * report and how they look. The button fixture turns each callback into a word in one shared list,
 * so a test compares a whole sequence, order included. The look tests add extra transitions to the
 * button and read materials, tints or screen pixels back. They use a gray material that is static
 * on the button class, so a test sets it before the look is needed and clears it at its end.
 */
#include "engine/render/Display.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiFixture.h"
#include "ui/NButton.h"
#include "ui/NToggle.h"

using namespace Engine;
using XFramework::UI::NButton;
using XFramework::UI::NToggle;
using NTransition = NButton::NTransition;

namespace {

class Buttons : public Testing::UiTest {
protected:
    Buttons() : button(Add<NButton>("button", {0, 0, 100, 50})) {
        button.onDown.AddListener([this] { heard.push_back("down"); });
        button.onUp.AddListener([this] { heard.push_back("up"); });
        button.onClick.AddListener([this] { heard.push_back("click"); });
        // The button must pass itself: any other pointer would put "?" in the list and fail the
        // comparison.
        button.onClickn().AddListener([this](NButton* b) { heard.push_back(b == &button ? "clickn" : "?"); });
        // One callback serves both directions, so the word comes from the state at the moment of
        // the call; isPressed must already have changed by then.
        button.onPressed().AddListener(
            [this](NButton* b) { heard.push_back(b->isPressed() ? "pressed" : "released"); });
    }

    // These call the handlers directly, with no input queue in between, so a test can leave a step
    // out, such as a click with no release before it.
    void Press() { button.OnPointerDown(*pointer); }
    void Release() { button.OnPointerUp(*pointer); }
    void Click() { button.OnPointerClick(*pointer); }

    NButton& button;
    Ref<PointerEvent> pointer = New<PointerEvent>();
    std::vector<std::string> heard;
};

TEST_F(Buttons, RaisesPressReleaseAndBothClicksInOrder) {
    Press();
    EXPECT_TRUE(button.isPressed());
    Release();
    Click();
    EXPECT_FALSE(button.isPressed());
    // The state reports come ahead of the matching down and up, and the plain click ahead of the
    // one that passes the button.
    EXPECT_EQ(heard, (std::vector<std::string>{"pressed", "down", "released", "up", "click", "clickn"}));
}

TEST_F(Buttons, AClickReplacementIsAllThatAClickCalls) {
    NButton* replaced = nullptr;
    button.SetBreakClick([&](NButton* b) { replaced = b; });
    Press();
    Click();
    EXPECT_EQ(replaced, &button);
    // No release was sent: the click itself cleared the pressed state, and did so without a
    // "released" report.
    EXPECT_FALSE(button.isPressed());
    EXPECT_EQ(heard, (std::vector<std::string>{"pressed", "down"}));

    // Null brings the ordinary click listeners back. The last entry is enough to tell, since
    // clickn is the later of the two.
    button.SetBreakClick(nullptr);
    Click();
    EXPECT_EQ(heard.back(), "clickn");
}

TEST_F(Buttons, ANonInteractableButtonRaisesNothing) {
    button.SetInteractable(false);
    Press();
    Release();
    Click();
    EXPECT_FALSE(button.isPressed());
    EXPECT_TRUE(heard.empty());
}

TEST_F(Buttons, AGroupThatForbidsInteractionSilencesTheButtonAndItsClickReplacement) {
    CanvasGroup& group = button.sceneObject().AddComponent<CanvasGroup>();
    group.SetInteractable(false);
    button.SetBreakClick([this](NButton*) { heard.push_back("instead"); });
    Press();
    Release();
    Click();
    EXPECT_FALSE(button.isPressed());
    EXPECT_TRUE(heard.empty());

    // Nothing was recorded while the group forbade it, so the list now holds just this second
    // round, with the replacement in place of click and clickn.
    group.SetInteractable(true);
    Press();
    Click();
    EXPECT_EQ(heard, (std::vector<std::string>{"pressed", "down", "instead"}));
}

TEST_F(Buttons, AHeldDisabledLookOutlastsHoverAndPress) {
    const Ref<Material> gray = New<Material>();
    NButton::grayMaterial = gray;
    Image& tinted = Add<Image>("tinted", {0, 60, 10, 10});
    Image& greyed = Add<Image>("greyed", {20, 60, 10, 10});
    StateColors colors;
    // With no fade the tint reaches its target at once, so it can be compared right after a state
    // change.
    colors.fadeDuration = 0;
    button.transitions().emplace_back(NTransition::ColorTint, Ref<Graphic>(&tinted), colors);
    button.transitions().emplace_back(NTransition::Gray, Ref<Graphic>(&greyed));

    button.SetDisableState(true);
    // Hover and press would each ask for another look; the held state has to win over both, and
    // over the exit further down.
    button.OnPointerEnter(*pointer);
    Press();
    Testing::StepFrames();
    EXPECT_EQ(tinted.tint(), colors.disabled);
    EXPECT_EQ(&greyed.material(), gray.Get());
    button.OnPointerExit(*pointer);
    EXPECT_EQ(&greyed.material(), gray.Get());

    button.SetDisableState(false);
    EXPECT_EQ(tinted.tint(), colors.normal);
    EXPECT_EQ(&greyed.material(), &greyed.defaultMaterial());
    Press();
    EXPECT_EQ(tinted.tint(), colors.pressed);
    NButton::grayMaterial = nullptr;
}

TEST_F(Buttons, DisablingTheButtonTakesEveryExtraLookOff) {
    NButton::grayMaterial = New<Material>();
    Image& greyed = Add<Image>("greyed", {20, 60, 10, 10});
    button.transitions().emplace_back(NTransition::Gray, Ref<Graphic>(&greyed));
    // Being not interactable brings the look on without SetDisableState. Disabling the component
    // must then give the default material back, although the button is still not interactable.
    button.SetInteractable(false);
    EXPECT_EQ(&greyed.material(), NButton::grayMaterial.Get());
    button.SetEnabled(false);
    EXPECT_EQ(&greyed.material(), &greyed.defaultMaterial());
    NButton::grayMaterial = nullptr;
}

/// Greys the picture by its luminance.
constexpr std::string_view GrayShader = R"(uniform sampler2D _MainTex;
#vertex
out vec4 v_color;
out vec2 v_uv;
void main() {
    gl_Position = _ObjectToClip * vec4(in_position, 1.0);
    v_color = in_color;
    v_uv = in_uv;
}
#fragment
in vec4 v_color;
in vec2 v_uv;
out vec4 fragColor;
void main() {
    vec4 c = texture(_MainTex, v_uv) * v_color;
    float y = dot(c.rgb, vec3(0.299, 0.587, 0.114));
    fragColor = vec4(y, y, y, c.a);
}
)";

TEST_F(Buttons, ADisabledButtonIsDrawnGrey) {
    NButton::grayMaterial = New<Material>(New<Shader>(std::string(GrayShader)));
    Image& face = button.sceneObject().AddComponent<Image>();
    face.SetColor(Color{1, 0.5f, 0, 1});
    // The built-in transition is off, so the gray entry alone changes the picture.
    button.SetTransition(Selectable::Transition::None);
    button.transitions().emplace_back(NTransition::Gray, Ref<Graphic>(&face));
    auto centre = [] {
        Testing::StepFrames();
        // The button's rectangle counts from the middle of the screen at 270, 480, and its own
        // middle lies 50, 25 further: pixel 320, 505.
        return Display::ReadPixels().At(270 + 50, 480 + 25);
    };
    const Color32 orange = centre();
    EXPECT_EQ(orange, (Color32{255, 128, 0, 255}));

    button.SetDisableState(true);
    const Color32 grey = centre();
    EXPECT_EQ(grey.r, grey.g);
    EXPECT_EQ(grey.g, grey.b);
    // For 255, 128, 0 this is 76.2 + 75.1, about 151; the margin of 2 leaves room for rounding to
    // 8 bits.
    EXPECT_NEAR(grey.r, 0.299 * 255 + 0.587 * 128, 2);

    button.SetDisableState(false);
    EXPECT_EQ(centre(), orange);
    button.SetInteractable(false);
    EXPECT_EQ(centre(), grey) << "not interactable looks disabled too";
    NButton::grayMaterial = nullptr;
}

class Toggles : public Testing::UiTest {
protected:
    NToggle& toggle = Add<NToggle>("toggle", {0, 0, 50, 50});
    SceneObject& base = SceneObject::Create("base");
    SceneObject& checked = SceneObject::Create("checked");
};

TEST_F(Toggles, ShowTheirTwoObjectsByTheirState) {
    struct Case {
        NToggle::TransitionType type;
        bool on;
        bool baseShown;
        bool checkedShown;
    };
    using enum NToggle::TransitionType;
    // Swap shows one object of the two; Checked keeps the base shown and switches the other alone.
    for (const Case& c : {Case{Swap, true, false, true}, Case{Swap, false, true, false},
                          Case{Checked, true, true, true}, Case{Checked, false, true, false}}) {
        toggle.m_TransitionType = c.type;
        toggle.m_BaseGameObject = base;
        toggle.m_CheckedGameObject = checked;
        // Going through the opposite value first makes the second call a real change, whatever the
        // last case left behind.
        toggle.SetIsOn(!c.on);
        toggle.SetIsOn(c.on);
        EXPECT_EQ(base.activeSelf(), c.baseShown) << int(c.type) << c.on;
        EXPECT_EQ(checked.activeSelf(), c.checkedShown) << int(c.type) << c.on;
    }
}

TEST_F(Toggles, ApplyTheirStateAtStartAndPassThemselvesOnEachChange) {
    NToggle& fresh = Add<NToggle>("fresh", {60, 0, 50, 50});
    fresh.m_TransitionType = NToggle::TransitionType::Swap;
    fresh.m_BaseGameObject = base;
    fresh.m_CheckedGameObject = checked;
    std::vector<bool> heard;
    // Registered before the first frame: the single true expected at the end shows that applying
    // the state at start reports nothing.
    fresh.m_OnValueChangedn.AddListener([&](NToggle* t) { heard.push_back(t->isOn()); });
    Testing::StepFrames();
    EXPECT_TRUE(base.activeSelf());
    EXPECT_FALSE(checked.activeSelf());
    fresh.m_CheckedGameObject = nullptr;
    fresh.SetIsOn(true);
    EXPECT_FALSE(base.activeSelf()) << "a missing object is skipped";
    EXPECT_EQ(heard, std::vector<bool>{true});
}

}  // namespace
