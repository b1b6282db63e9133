/*
 * Makes the SDK classes known to the engine's type registry, binding C++ types to the dotted names
 * given as strings. The second template argument, where there is one, names the base type, as in
 * `SDKPlatform`, which derives from `Engine::Component`. The calls run in one fixed sequence and
 * share no local state. A type's members are not listed here: the bridge, share and web view
 * classes describe theirs in their own `Describe` functions.
 */
#include "sdk/RegisterTypes.h"

#include "engine/meta/TypeBuilder.h"
#include "sdk/AdJustMgr.h"
#include "sdk/AdMgr.h"
#include "sdk/Analytics.h"
#include "sdk/AppleAuthen.h"
#include "sdk/BuglyService.h"
#include "sdk/ChannelBridges.h"
#include "sdk/QZRTools.h"
#include "sdk/QuickpassHandler.h"
#include "sdk/QuickpassUiConfig.h"
#include "sdk/SDKPlatform.h"
#include "sdk/ShareMgr.h"
#include "sdk/WebView.h"

namespace SDKS {

void RegisterSdkTypes() {
    Engine::Register<MayJson>("SDKS.MayJson");
    Engine::Register<SDKPlatform, Engine::Component>("SDKS.SDKPlatform");
    Engine::Register<ThirdPartyMgr, Engine::Component>("SDKS.ThirdPartyMgr");
    Engine::Register<QuickMgr, Engine::Component>("SDKS.QuickMgr");
    Engine::Register<YDSDKMgr, Engine::Component>("SDKS.YDSDKMgr");
    Engine::Register<TapTapBridge, Engine::Component>("SDKS.TapTapBridge");
    Engine::Register<FaceBookMgr, Engine::Component>("SDKS.FaceBookMgr");
    Engine::Register<GoogleMgr, Engine::Component>("SDKS.GoogleMgr");
    Engine::Register<AppsFlyerMgr, Engine::Component>("SDKS.AppsFlyerMgr");
    Engine::Register<AppLovinMgr, Engine::Component>("SDKS.AppLovinMgr");
    // The advertising types go from the root down: the interface first, then `AdBase`, then the
    // two back-ends that name `AdBase` as their base.
    Engine::Register<IAdbase>("SDKS.IAdbase");
    // The back-ends are reached through AdMgr only.
    Engine::Register<AdBase, IAdbase>("SDKS.AdBase").Hidden();
    Engine::Register<AdAppLovin, AdBase>("SDKS.AdAppLovin").Hidden();
    Engine::Register<AdGroMore, AdBase>("SDKS.AdGroMore").Hidden();
    Engine::Register<AdMgr, Engine::Component>("SDKS.AdMgr");
    // The registered name is a literal of its own, so renaming or moving the C++ class leaves it
    // as it was, and code that looks the type up by name depends on this text.
    Engine::Register<UWebView::WebPage, Engine::Component>("UWebView.WebPage");
    Engine::Register<UWebView::WebView, Engine::Component>("UWebView.WebView");
    Engine::Register<XFramework::QZRTools>("XFramework.QZRTools");
    Engine::Register<XFramework::Service::BuglyService, Engine::Component>("XFramework.Service.BuglyService");
    Engine::Register<Widget>("SDKS.Widget");
    Engine::Register<QuickpassUiConfig>("SDKS.QuickpassUiConfig");
    Engine::Register<QuickpassHandler>("SDKS.QuickpassHandler");
    Engine::Register<QuickpassCallback>("SDKS.QuickpassCallback");
    Engine::Register<QuickpassPreCallback>("SDKS.QuickpassPreCallback");
    Engine::Register<ClickEventListener>("SDKS.ClickEventListener");
    Engine::Register<AdJustMgr, Engine::Component>("SDKS.AdJustMgr");
    Engine::Register<AppleAuthen, Engine::Component>("AppleAuthen");
    // The nested C++ type `AppleAuthen::CallbackData` is written with a dot here, like a namespace
    // member.
    Engine::Register<AppleAuthen::CallbackData>("AppleAuthen.CallbackData");
    Engine::Register<ShareMgr, Engine::Component>("ShareMgr");
    Engine::Register<IPhoneInfo>("SDKS.IPhoneInfo");
    Engine::Register<Analytics>("SDKS.Analytics");
}

}  // namespace SDKS
