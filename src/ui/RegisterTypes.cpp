/*
 * Enters the UI types, with their enums, events and helper structs, into the engine's type
 * registry under fixed text names. RegisterUiTypes is the single way in: it runs one function for
 * each family of types and then adds ScreenShot itself. The functions pass nothing to each other
 * and keep no state here; their whole effect lies in the Engine registration calls. Where a type
 * and its base are both registered here, the base comes first, within a family as well as across
 * the calls. The members that a class exposes are not listed here but in the class's own Describe.
 */
#include "ui/RegisterTypes.h"

#include "engine/meta/TypeBuilder.h"
#include "engine/ui/GridLayoutGroup.h"
#include "ui/AutoLayoutContainer.h"
#include "ui/BestFitText.h"
#include "ui/CenterScrollView.h"
#include "ui/EmojiText.h"
#include "ui/EmptyGraphics.h"
#include "ui/FillImage.h"
#include "ui/GuideImage.h"
#include "ui/HoleImage.h"
#include "ui/HyperlinkTexts.h"
#include "ui/LocalizationPrefabTool.h"
#include "ui/LoopGridLayoutGroup.h"
#include "ui/LuaScrollViewItem.h"
#include "ui/MeshModifiers.h"
#include "ui/NButton.h"
#include "ui/NImage.h"
#include "ui/NToggle.h"
#include "ui/NumberText.h"
#include "ui/PointerDragDragUIToResize.h"
#include "ui/RectMask2DElement.h"
#include "ui/ScreenAdaptation.h"
#include "ui/ScreenShot.h"
#include "ui/ScrollFancy.h"
#include "ui/ScrollGroup.h"
#include "ui/ScrollPage.h"
#include "ui/ScrollText.h"
#include "ui/ScrollUpdate.h"
#include "ui/ScrollView.h"
#include "ui/SpriteAnimator.h"
#include "ui/SpriteAtlas.h"
#include "ui/TextFitters.h"
#include "ui/TypefaceAnimator.h"
#include "ui/UIDepth.h"
#include "ui/UIScrollUV.h"
#include "ui/UITweens.h"
#include "ui/UIWindowAnimation.h"
#include "ui/ValueFills.h"
#include "ui/WebImage.h"

namespace XFramework {
namespace {

// The tween classes form a chain, TweenBase, Tween, UITween and then the concrete tweens, and the
// calls follow it from the top down. A new concrete tween belongs after UITween and names it as
// its base.
void RegisterTweens() {
    using namespace UI::Tweening;
    using Engine::Register;
    // The name and value pairs are written out by hand, so an enumerator added to the C++ enum
    // stays unknown under its name until it is added here too. The spelling here is "Pingpong",
    // while the style enum of TypefaceAnimator has "PingPong"; the two are separate names and not
    // interchangeable.
    Engine::RegisterEnum<TweenStyle>(
        "XFramework.UI.Tweening.TweenStyle",
        {{"Once", TweenStyle::Once}, {"Loop", TweenStyle::Loop}, {"Pingpong", TweenStyle::Pingpong}});
    Engine::RegisterEnum<TweenDirection>("XFramework.UI.Tweening.TweenDirection",
                                         {{"Forward", TweenDirection::Forward}, {"Reverse", TweenDirection::Reverse}});
    // Given without a base, unlike the components below; the same form serves the other helper
    // structs, such as NButton::TransitionInfo and EmojiText::EmojiInfo.
    Register<TweenState>("XFramework.UI.Tweening.TweenState");
    Engine::RegisterEvent<TweenEvent>("XFramework.UI.Tweening.TweenEvent");
    // The second template argument names the C++ base, so it has to change together with the class
    // declaration when a type is moved to another base.
    Register<TweenBase, Engine::Component>("XFramework.UI.Tweening.TweenBase").Hidden();
    Register<Tween, TweenBase>("XFramework.UI.Tweening.Tween").Hidden();
    Register<UITween, Tween>("XFramework.UI.Tweening.UITween").Hidden();
    // Lua makes these two; the others come with the content.
    Register<UITweenAnchoredPosition, UITween>("XFramework.UI.Tweening.UITweenAnchoredPosition");
    Register<UITweenRotate, UITween>("XFramework.UI.Tweening.UITweenRotate");
    // From here on the tweens are the ones that content brings along, which is why each is marked
    // Hidden while the two above are not. A tween that Lua starts to create itself would move to
    // the unmarked group.
    Register<UITweenAlpha, UITween>("XFramework.UI.Tweening.UITweenAlpha").Hidden();
    Register<UITweenCanvasGroupAlpha, UITween>("XFramework.UI.Tweening.UITweenCanvasGroupAlpha").Hidden();
    Register<UITweenColor, UITween>("XFramework.UI.Tweening.UITweenColor").Hidden();
    Register<UITweenPosition, UITween>("XFramework.UI.Tweening.UITweenPosition").Hidden();
    Register<UITweenScale, UITween>("XFramework.UI.Tweening.UITweenScale").Hidden();
    Register<UITweenSize, UITween>("XFramework.UI.Tweening.UITweenSize").Hidden();
}

// Covers the button and the toggle together with the types nested in them. The aliases only
// shorten the C++ side; the registered names spell out the full nesting with dots, as in
// "XFramework.UI.NButton.NTransition".
void RegisterControls() {
    using UI::NButton;
    using UI::NToggle;
    using NTransition = NButton::NTransition;
    using TransitionType = NToggle::TransitionType;
    Engine::Register<NButton, Engine::Button>("XFramework.UI.NButton");
    Engine::RegisterEnum<NTransition>("XFramework.UI.NButton.NTransition", {{"None", NTransition::None},
                                                                            {"ColorTint", NTransition::ColorTint},
                                                                            {"SpriteSwap", NTransition::SpriteSwap},
                                                                            {"Animation", NTransition::Animation},
                                                                            {"Gray", NTransition::Gray}});
    Engine::Register<NButton::TransitionInfo>("XFramework.UI.NButton.TransitionInfo");
    // The button has three event types of its own, and each gets its own registration, since a
    // name stands for exactly one C++ type.
    Engine::RegisterEvent<NButton::NButtonEvent>("XFramework.UI.NButton.NButtonEvent");
    Engine::RegisterEvent<NButton::NButtonClickEvent>("XFramework.UI.NButton.NButtonClickEvent");
    Engine::RegisterEvent<NButton::NButtonPressEvent>("XFramework.UI.NButton.NButtonPressEvent");
    Engine::Register<NToggle, Engine::Toggle>("XFramework.UI.NToggle");
    // This enum belongs to the toggle alone and shares just the name "None" with the button's
    // NTransition, so a value of one cannot stand in for the other.
    Engine::RegisterEnum<TransitionType>(
        "XFramework.UI.NToggle.TransitionType",
        {{"None", TransitionType::None}, {"Checked", TransitionType::Checked}, {"Swap", TransitionType::Swap}});
    Engine::RegisterEvent<NToggle::NToggleEvent>("XFramework.UI.NToggle.NToggleEvent");
}

void RegisterImages() {
    Engine::Register<UI::SpriteAtlas, Engine::Asset>("XFramework.UI.SpriteAtlas");
    Engine::Register<UI::NImage, Engine::Image>("XFramework.UI.NImage");
    // NImageAnimation builds on the engine's Image directly, not on NImage, so it has none of the
    // members that NImage adds.
    Engine::Register<UI::NImageAnimation, Engine::Image>("XFramework.UI.NImageAnimation");
    Engine::Register<UI::WebImage, Engine::RawImage>("XFramework.UI.WebImage").Hidden();
    // The one type here registered under the "Engine" prefix, which matches its C++ namespace.
    Engine::Register<Engine::FillImage, Engine::Image>("Engine.FillImage");
}

using Engine::Component;
using Engine::Register;

// Masks, cut-out images, raycast helpers and mesh effects. GuideImage is the only one of them left
// without the Hidden mark.
void RegisterMaskTypes() {
    using namespace UI;
    Register<RectMask2DElement, Component>("XFramework.UI.RectMask2DElement").Hidden();
    Register<RectMask2DGroup, Component>("XFramework.UI.RectMask2DGroup").Hidden();
    Register<RectMask2DParticalSystem, Component>("XFramework.UI.RectMask2DParticalSystem").Hidden();
    // Has to stay ahead of GuideImage below if the base-first order is to hold, since GuideImage
    // derives from it.
    Register<HoleImage, Engine::Image>("XFramework.UI.HoleImage").Hidden();
    Register<HoleRawImage, Engine::RawImage>("XFramework.UI.HoleRawImage").Hidden();
    Register<HoleMaskImage, Engine::Image>("XFramework.UI.HoleMaskImage").Hidden();
    Register<HoleMaskRawImage, Engine::RawImage>("XFramework.UI.HoleMaskRawImage").Hidden();
    Register<GuideImage, HoleImage>("XFramework.UI.GuideImage");
    Register<GraphicCaster, Engine::Graphic>("XFramework.UI.GraphicCaster").Hidden();
    // This name has no namespace prefix, and neither has "UIScrollUV" below. The name is a plain
    // literal that nothing ties to the C++ namespace, so moving or renaming the class leaves it as
    // it is, and whatever looks the type up by it goes on working.
    Register<EmptyRaycast, Engine::MaskableGraphic>("EmptyRaycast").Hidden();
    Register<GradientModifier, Engine::MeshEffect>("XFramework.UI.GradientModifier").Hidden();
    Register<ImageModifier, Engine::MeshEffect>("XFramework.UI.ImageModifier").Hidden();
    Register<UIScrollUV, Component>("UIScrollUV").Hidden();
}

void RegisterScreenTypes() {
    Register<CameraAdjust, Component>("XFramework.CameraAdjust").Hidden();
    Register<CanvasBindCamera, Component>("XFramework.CanvasBindCamera").Hidden();
    Register<CanvasScalerAdjust, Component>("XFramework.CanvasScalerAdjust").Hidden();
    // Lives in the UI namespace, unlike its neighbours here, and its registered name follows that.
    Register<UI::CanvasScaleMatch, Component>("XFramework.UI.CanvasScaleMatch").Hidden();
    // Left unmarked because Lua works with it: it changes the static safeOffset, which the
    // component picks up in its next Update.
    Register<SafeAreaCanvas, Component>("XFramework.SafeAreaCanvas");
}

// Prefixed and bare names stand side by side here: "XFramework.UIDepth" but "UIWindowAnimation".
// Copy the exact text when referring to a type, as the prefix cannot be told from the class.
void RegisterLayoutTypes() {
    Register<UIDepth, Component>("XFramework.UIDepth");
    Register<ImageFit, Component>("XFramework.ImageFit").Hidden();
    Register<TextBoxSizeAdapt, Component>("TextBoxSizeAdapt").Hidden();
    Register<LoopGridLayoutGroup, Engine::GridLayoutGroup>("LoopGridLayoutGroup").Hidden();
    Register<PointerDragDragUIToResize, Component>("XFramework.PointerDragDragUIToResize").Hidden();
    Register<UIWindowAnimation, Component>("UIWindowAnimation");
    Register<LocalizationPrefabTool, Component>("LocalizationPrefabTool");
}

void RegisterSpriteAnimations() {
    using namespace UI::SpriteAnimations;
    // The data assets come from content alone; scripts reach them through the animator.
    Engine::Register<SpriteAnimation, Engine::Asset>("XFramework.UI.SpriteAnimations.SpriteAnimation").Hidden();
    Engine::Register<SpriteAnimationState>("XFramework.UI.SpriteAnimations.SpriteAnimationState").Hidden();
    Engine::Register<SpriteAnimatorController, Engine::Asset>("XFramework.UI.SpriteAnimations.SpriteAnimatorController")
        .Hidden();
    // The way in for scripts to the three hidden types above, hence without the mark itself.
    Engine::Register<SpriteAnimator, Engine::Component>("XFramework.UI.SpriteAnimations.SpriteAnimator");
}

void RegisterAnimatedValues() {
    using namespace UI;
    // NumberText and ScrollText are texts themselves, whereas SliderFill and ImageFill are plain
    // components.
    Register<NumberText, Engine::Text>("XFramework.UI.NumberText");
    Register<SliderFill, Component>("XFramework.UI.SliderFill");
    Register<ImageFill, Component>("XFramework.UI.ImageFill");
    Register<ScrollText, Engine::Text>("XFramework.UI.ScrollText");
    // Set up in content alone.
    using Animator = TypefaceAnimator;
    // Both enums are nested in the animator, and their names carry its full name as a prefix;
    // renaming the animator's registration means changing all three literals together.
    Engine::RegisterEnum<Animator::TimeMode>(
        "XFramework.UI.TypefaceAnimator.TimeMode",
        {{"Time", Animator::TimeMode::Time}, {"Speed", Animator::TimeMode::Speed}});
    Engine::RegisterEnum<Animator::Style>(
        "XFramework.UI.TypefaceAnimator.Style",
        {{"Once", Animator::Style::Once}, {"Loop", Animator::Style::Loop}, {"PingPong", Animator::Style::PingPong}});
    Register<Animator, Engine::MeshEffect>("XFramework.UI.TypefaceAnimator").Hidden();
}

void RegisterTexts() {
    Register<UI::EmojiText, Engine::Text>("XFramework.UI.EmojiText");
    Register<UI::EmojiText::EmojiInfo>("XFramework.UI.EmojiText.EmojiInfo");
    Register<BestFitText, Engine::Text>("BestFitText").Hidden();
    Register<UI::LinkImageText, Engine::Text>("XFramework.UI.LinkImageText");
    // The trailing underscore is part of the registered name as well as of the C++ name.
    Register<UI::LinkImageText::HrefInfo_>("XFramework.UI.LinkImageText.HrefInfo_");
    Register<TextHyperlink, Engine::Text>("TextHyperlink").Hidden();
}

void RegisterScrollViews() {
    using UI::ScrollView;
    // Registered ahead of the views because three item types further down build on it:
    // ScrollFancyItem directly, ScrollAnimItem through that one, and LuaScrollViewItem at the end.
    Register<UI::ScrollViewItem, Component>("XFramework.UI.ScrollViewItem").Hidden();
    Register<ScrollView, Engine::ScrollRect>("XFramework.UI.ScrollView");
    Engine::RegisterEnum<ScrollView::StartCorner>("XFramework.UI.ScrollView.StartCorner",
                                                  {{"Left", ScrollView::StartCorner::Left},
                                                   {"Right", ScrollView::StartCorner::Right},
                                                   {"Top", ScrollView::StartCorner::Top},
                                                   {"Bottom", ScrollView::StartCorner::Bottom}});
    Engine::RegisterEnum<ScrollView::Align>(
        "XFramework.UI.ScrollView.Align",
        {{"Forward", ScrollView::Align::Forward}, {"Reverse", ScrollView::Align::Reverse}});
    Engine::RegisterEnum<ScrollView::DataSource>(
        "XFramework.UI.ScrollView.DataSource",
        {{"Child", ScrollView::DataSource::Child}, {"Dynamic", ScrollView::DataSource::Dynamic}});
    Engine::RegisterEnum<ScrollView::Direction>(
        "XFramework.UI.ScrollView.Direction",
        {{"Horizontal", ScrollView::Direction::Horizontal}, {"Vertical", ScrollView::Direction::Vertical}});
    Engine::RegisterEvent<ScrollView::ScrollViewEvent>("XFramework.UI.ScrollView.ScrollViewEvent");
    // The animated list comes with the content alone.
    Register<UI::ScrollFancyItem, UI::ScrollViewItem>("XFramework.UI.ScrollFancyItem").Hidden();
    Register<UI::ScrollAnimItem, UI::ScrollFancyItem>("XFramework.UI.ScrollAnimItem").Hidden();
    Register<UI::ScrollFancy, ScrollView>("XFramework.UI.ScrollFancy").Hidden();
    // ScrollPage and ScrollUpdate extend ScrollView and so share its corner, alignment, data
    // source and direction enums; each adds just an event type of its own.
    Register<UI::ScrollPage, ScrollView>("XFramework.UI.ScrollPage");
    Engine::RegisterEvent<UI::ScrollPage::ScrollPageEvent>("XFramework.UI.ScrollPage.ScrollPageEvent");
    Register<UI::ScrollUpdate, ScrollView>("XFramework.UI.ScrollUpdate");
    Engine::RegisterEvent<UI::ScrollUpdate::ScrollUpdateEvent>("XFramework.UI.ScrollUpdate.ScrollUpdateEvent");
    // Derives from the engine's ScrollRect and not from ScrollView, so code that expects a
    // ScrollView cannot take a ScrollGroup.
    Register<UI::ScrollGroup, Engine::ScrollRect>("XFramework.UI.ScrollGroup");
    Register<LuaFramework::LuaScrollViewItem, UI::ScrollViewItem>("LuaFramework.LuaScrollViewItem");
}

void RegisterCenteringLists() {
    using UI::CenterScrollView;
    Engine::RegisterEnum<CenterScrollView::EDragScrollMode>(
        "XFramework.UI.CenterScrollView.EDragScrollMode",
        {{"Normal", CenterScrollView::EDragScrollMode::Normal}, {"Single", CenterScrollView::EDragScrollMode::Single}});
    Engine::RegisterEnum<CenterScrollView::EMoveState>("XFramework.UI.CenterScrollView.EMoveState",
                                                       {{"MoveBegin", CenterScrollView::EMoveState::MoveBegin},
                                                        {"Move", CenterScrollView::EMoveState::Move},
                                                        {"MoveEnd", CenterScrollView::EMoveState::MoveEnd}});
    // A plain component, related to neither ScrollRect nor ScrollView by inheritance, in spite of
    // its name.
    Register<CenterScrollView, Component>("XFramework.UI.CenterScrollView");
    // Content sets these up; scripts reach the items through their view's reports.
    Register<UI::CenterScrollViewItem, Component>("XFramework.UI.CenterScrollViewItem").Hidden();
    Register<UI::AutoLayoutContainer, Component>("XFramework.UI.AutoLayoutContainer").Hidden();
}

}  // namespace

// A new family needs its call added here, as nothing else in this file runs the functions above;
// they sit in an unnamed namespace and cannot be called from outside.
void RegisterUiTypes() {
    RegisterTweens();
    RegisterControls();
    RegisterImages();
    RegisterMaskTypes();
    RegisterScreenTypes();
    RegisterLayoutTypes();
    RegisterSpriteAnimations();
    RegisterAnimatedValues();
    RegisterTexts();
    RegisterScrollViews();
    RegisterCenteringLists();
    Engine::Register<ScreenShot, Engine::Component>("XFramework.ScreenShot");
}

}  // namespace XFramework
