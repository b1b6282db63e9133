#include "sdk/RegisterTypes.h"

#include "engine/meta/TypeBuilder.h"
#include "sdk/ChannelBridges.h"
#include "sdk/SDKPlatform.h"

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
}

}  // namespace SDKS
