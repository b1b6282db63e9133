#include "ui/RegisterTypes.h"

#include "engine/meta/TypeBuilder.h"
#include "ui/FillImage.h"
#include "ui/NButton.h"
#include "ui/NImage.h"
#include "ui/NToggle.h"
#include "ui/SpriteAtlas.h"
#include "ui/UITweens.h"
#include "ui/WebImage.h"

namespace XFramework {
namespace {

void RegisterTweens() {
    using namespace UI::Tweening;
    using Engine::Register;
    Engine::RegisterEnum<TweenStyle>(
        "XFramework.UI.Tweening.TweenStyle",
        {{"Once", TweenStyle::Once}, {"Loop", TweenStyle::Loop}, {"Pingpong", TweenStyle::Pingpong}});
    Engine::RegisterEnum<TweenDirection>("XFramework.UI.Tweening.TweenDirection",
                                         {{"Forward", TweenDirection::Forward}, {"Reverse", TweenDirection::Reverse}});
    Register<TweenState>("XFramework.UI.Tweening.TweenState");
    Engine::RegisterEvent<TweenEvent>("XFramework.UI.Tweening.TweenEvent");
    Register<TweenBase, Engine::Component>("XFramework.UI.Tweening.TweenBase").Hidden();
    Register<Tween, TweenBase>("XFramework.UI.Tweening.Tween").Hidden();
    Register<UITween, Tween>("XFramework.UI.Tweening.UITween").Hidden();
    // Lua makes these two; the others come with the content.
    Register<UITweenAnchoredPosition, UITween>("XFramework.UI.Tweening.UITweenAnchoredPosition");
    Register<UITweenRotate, UITween>("XFramework.UI.Tweening.UITweenRotate");
    Register<UITweenAlpha, UITween>("XFramework.UI.Tweening.UITweenAlpha").Hidden();
    Register<UITweenCanvasGroupAlpha, UITween>("XFramework.UI.Tweening.UITweenCanvasGroupAlpha").Hidden();
    Register<UITweenColor, UITween>("XFramework.UI.Tweening.UITweenColor").Hidden();
    Register<UITweenPosition, UITween>("XFramework.UI.Tweening.UITweenPosition").Hidden();
    Register<UITweenScale, UITween>("XFramework.UI.Tweening.UITweenScale").Hidden();
    Register<UITweenSize, UITween>("XFramework.UI.Tweening.UITweenSize").Hidden();
}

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
    Engine::RegisterEvent<NButton::NButtonEvent>("XFramework.UI.NButton.NButtonEvent");
    Engine::RegisterEvent<NButton::NButtonClickEvent>("XFramework.UI.NButton.NButtonClickEvent");
    Engine::RegisterEvent<NButton::NButtonPressEvent>("XFramework.UI.NButton.NButtonPressEvent");
    Engine::Register<NToggle, Engine::Toggle>("XFramework.UI.NToggle");
    Engine::RegisterEnum<TransitionType>(
        "XFramework.UI.NToggle.TransitionType",
        {{"None", TransitionType::None}, {"Checked", TransitionType::Checked}, {"Swap", TransitionType::Swap}});
    Engine::RegisterEvent<NToggle::NToggleEvent>("XFramework.UI.NToggle.NToggleEvent");
}

void RegisterImages() {
    Engine::Register<UI::SpriteAtlas, Engine::Asset>("XFramework.UI.SpriteAtlas");
    Engine::Register<UI::NImage, Engine::Image>("XFramework.UI.NImage");
    Engine::Register<UI::NImageAnimation, Engine::Image>("XFramework.UI.NImageAnimation");
    Engine::Register<UI::WebImage, Engine::RawImage>("XFramework.UI.WebImage").Hidden();
    Engine::Register<Engine::FillImage, Engine::Image>("Engine.FillImage");
}

}  // namespace

void RegisterUiTypes() {
    RegisterTweens();
    RegisterControls();
    RegisterImages();
}

}  // namespace XFramework
