#include "ui/RegisterTypes.h"

#include "engine/meta/TypeBuilder.h"
#include "ui/UITweens.h"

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

}  // namespace

void RegisterUiTypes() { RegisterTweens(); }

}  // namespace XFramework
