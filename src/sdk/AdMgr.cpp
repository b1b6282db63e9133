/*
 * Routes ad commands from scripts to one of two ad back-ends and brings the rewarded-video result
 * back. AdMgr::Init makes the scene object and picks the back-end; after that AdMgr::CallC
 * forwards to it through the IAdbase interface. Both back-ends are lazily made singletons that
 * differ in the host class they name, and both send through the single static javaObj of AdBase.
 */
#include "sdk/AdMgr.h"

#include "engine/base/Error.h"
#include "engine/base/Log.h"
#include "engine/meta/TypeBuilder.h"
#include "engine/world/SceneObject.h"

namespace SDKS {

void IAdbase::Describe(Engine::TypeBuilder<IAdbase>& type) { type.Method("CallC", &IAdbase::CallC); }

void AdBase::Init(const std::string& hostClass) {
    // Replaces the shared handle before the lookup, so from here on commands of either back-end go
    // to this class, found or not.
    javaObj = HostClass(hostClass);
    try {
        if (javaObj.Find()) {
            javaObj.Call("init", std::nullopt);
            return;
        }
    } catch (const Engine::Error&) {
        // Reported below, as a missing class is: the ads stay off and start-up goes on.
    }
    Engine::Log::Error("AdGroMore AdBase ==>Init :: 找不到 :: " + hostClass);
}

void AdBase::CallC(const std::string& func, const std::optional<std::string>& data) {
    javaObj.Command({{}, "AdBase ===>json.type==", "AdBase ===>json.data==", "AdBase =ajc==>null"}, func, data);
}

AdAppLovin* AdAppLovin::getInst() {
    if (!Inst) {
        Inst = Engine::New<AdAppLovin>();
        Inst->Init();
    }
    return Inst.Get();
}

void AdAppLovin::Init() {
    className = "com.thirdparty.AppLovinMgr";
    AdBase::Init(className);
}

AdGroMore* AdGroMore::getInst() {
    if (!Inst) {
        // Inst is set before Init runs and is then reused, so the host class gets its "init" once
        // however often getInst is called.
        Inst = Engine::New<AdGroMore>();
        Inst->Init();
    }
    return Inst.Get();
}

void AdGroMore::Init() {
    Engine::Log::Info("AdGroMore Init");
    className = "com.thirdparty.adchannel.AdChannelMgr";
    AdBase::Init(className);
}

void AdMgr::Describe(Engine::TypeBuilder<AdMgr>& type) {
    type.Static("Init", &AdMgr::Init)
        .Static("CallC", &AdMgr::CallC)
        .Method("jtc_onRewardedCallback", &AdMgr::jtc_onRewardedCallback)
        .StaticProperty("Instance", [] { return Instance.Get(); })
        .StaticField("AdPlatform", &AdPlatform)
        .StaticField("onRewardVideo", &onRewardVideo);
}

void AdMgr::Init(bool isOver) {
    Engine::SceneObject& object = Engine::SceneObject::Create("AdMgr");
    object.KeepAcrossScenes();
    Instance = object.AddComponent<AdMgr>();
    if (isOver)
        AdPlatform = AdAppLovin::getInst();
    else
        AdPlatform = AdGroMore::getInst();
}

void AdMgr::CallC(const std::string& func, const std::optional<std::string>& data) {
    // Until Init has picked a back-end, a command is logged with its name and dropped.
    if (!AdPlatform) {
        Engine::Log::Error("AdMgr ==>AdPlatform = null, func=" + func);
        return;
    }
    AdPlatform->CallC(func, data);
}

void AdMgr::jtc_onRewardedCallback(std::optional<std::string> info) {
    // A copy, since the delegate may replace itself.
    const Callback callback = onRewardVideo;
    if (callback) callback(std::move(info));
}

}  // namespace SDKS
