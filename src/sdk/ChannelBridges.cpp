/*
 * Starts the host-side SDK classes that a channel needs and carries messages between them and
 * scripts. ThirdPartyMgr::Init is the entry: it starts its own host class, then a set of bridges
 * chosen by the channel, and last the ads. Each bridge pairs a static handle, javaObj, for
 * outgoing commands with a component on a named scene object for whatever the host sends back. The
 * tables near the top tie the method names that the host calls to the static callbacks that
 * scripts set, and the Describe methods register them.
 */
#include "sdk/ChannelBridges.h"

#include <array>
#include <string_view>

#include "engine/base/Error.h"
#include "engine/base/Log.h"
#include "engine/meta/TypeBuilder.h"
#include "engine/world/SceneObject.h"
#include "sdk/AdMgr.h"
#include "util/Tools.h"

namespace SDKS {

namespace {

// ---- The shared forms; each bridge below is its names and lines in these shapes. ----

/// The bridge component of class T, on its bridge object.
template <class T>
Engine::Ref<T>& Slot() {
    // The template gives each bridge class its own static. It is null until MakeBridgeObject fills
    // it, so the instance getters return null before Init.
    static Engine::Ref<T> instance;
    return instance;
}

/// The object that host answers are addressed to by name, kept across scene loads.
template <class T>
void MakeBridgeObject(const char* name) {
    // The name is part of the contract with the host: changing it here alone would leave the
    // host's answers without a receiver. A second call for the same class makes another object and
    // points the slot at the new one.
    Engine::SceneObject& object = Engine::SceneObject::Create(name);
    object.KeepAcrossScenes();
    Slot<T>() = object.AddComponent<T>();
}

/// Looks the class up and calls its static "init"; a missing class or a refused call writes `failure` and start-up
/// goes on.
void StartHostClass(HostClass& host, std::string_view failure) {
    // The two failures arrive differently: Find returns false for a missing class, while a refused
    // call throws. Both end in the same log line, and the caller cannot tell them from success,
    // since nothing is returned.
    try {
        if (!host.Find()) {
            Engine::Log::Error(failure);
            return;
        }
        host.Call("init", std::nullopt);
    } catch (const Engine::Error&) {
        Engine::Log::Error(failure);
    }
}

// ---- Each bridge's names and lines. ----

const std::array<BridgeAnswer, 6>& QuickAnswers() {
    // Each row gives the method name the host calls, the name scripts use, the address of the
    // static callback and the log text. The count in the array type has to follow the rows: one
    // row too many does not compile, but a row removed while the 6 stays leaves a blank one at the
    // end.
    static const std::array<BridgeAnswer, 6> answers{{
        {"jtc_onInit", "onInit", &QuickMgr::onInit, "QuickMgr ===>jtc_onInit", {}, true},
        {"jtc_onLogin", "onLogin", &QuickMgr::onLogin, "QuickMgr ===>jtc_onLogin"},
        {"jtc_onLogout", "onLogout", &QuickMgr::onLogout, "QuickMgr ===>jtc_onLogout", {}, true},
        {"jtc_onSwitch", "onSwitch", &QuickMgr::onSwitch, "QuickMgr ===>jtc_onSwitch"},
        {"jtc_onExit", "onExit", &QuickMgr::onExit, "QuickMgr ===>jtc_onExit", {}, true},
        {"jtc_onParame", "onParame", &QuickMgr::onParame, "QuickMgr ===>jtc_onParame", {}, true},
    }};
    return answers;
}

const std::array<BridgeAnswer, 2>& YDAnswers() {
    // The login answer is logged as jtc_onYiDunLogin although the method is jtc_onLoginCallback,
    // so search the log for the former.
    static const std::array<BridgeAnswer, 2> answers{{
        {"jtc_onLoginCallback", "onLoginCallback", &YDSDKMgr::onLoginCallback, "YDSDKMgr ===>jtc_onYiDunLogin",
         "YDSDKMgr ===>jtc_onYiDunLogin=====>toLua"},
        {"jtc_onValidateCallback", "onValidateCallback", &YDSDKMgr::onValidateCallback,
         "YDSDKMgr ===>jtc_onValidateCallback", "YDSDKMgr ===>jtc_onValidateCallback=====>toLua"},
    }};
    return answers;
}

const std::array<BridgeAnswer, 2>& TapTapAnswers() {
    // The method and callback names differ here, jtc_onUpdateGame against onTapTapUpdate, which is
    // why a row holds both. These rows also carry a last text, the line about a null info.
    static const std::array<BridgeAnswer, 2> answers{{
        {"jtc_onUpdateGame", "onTapTapUpdate", &TapTapBridge::onTapTapUpdate, "TapTapBridge ===>jtc_onUpdateGame",
         "TapTapBridge ===>jtc_onUpdateGame=====>toLua", true, "TapTapBridge ===>jtc_onUpdateGame==>info=null"},
        {"jtc_onLogin", "onLoginCallback", &TapTapBridge::onLoginCallback, "TapTapBridge ===>jtc_onLogin",
         "TapTapBridge ===>jtc_onLogin=====>toLua", false, "TapTapBridge ===>jtc_onLogin==>info=null"},
    }};
    return answers;
}

const std::array<BridgeAnswer, 1>& FaceBookAnswers() {
    static const std::array<BridgeAnswer, 1> answers{{
        {"jtc_onLoginCallback", "onLoginCallback", &FaceBookMgr::onLoginCallback, "FaceBookMgr ===>jtc_onLoginCallback",
         "FaceBookMgr ===>jtc_onLoginCallback=====>toLua"},
    }};
    return answers;
}

const std::array<BridgeAnswer, 1>& GoogleAnswers() {
    // The host method has the same name as in the FaceBookMgr table. The two do not clash, because
    // each sits on a component of its own scene object.
    static const std::array<BridgeAnswer, 1> answers{{
        {"jtc_onLoginCallback", "onLoginCallback", &GoogleMgr::onLoginCallback, "GoogleMgr ===>jtc_onLoginCallback",
         "GoogleMgr ===>jtc_onLoginCallback=====>toLua"},
    }};
    return answers;
}

const std::array<BridgeAnswer, 1>& AppLovinAnswers() {
    // Logged as jtc_onRewardVideo, not under the method's own name. AdMgr has a method
    // jtc_onRewardedCallback too, so the name of the addressed object decides which of the two
    // callbacks gets the result.
    static const std::array<BridgeAnswer, 1> answers{{
        {"jtc_onRewardedCallback", "onRewardVideo", &AppLovinMgr::onRewardVideo, "AppLovinMgr ===>jtc_onRewardVideo",
         "AppLovinMgr ===>jtc_onRewardVideo=====>toLua"},
    }};
    return answers;
}

/// The form of the overseas and rewarded-video bridges' commands.
constexpr CommandLines SdkCall(std::string_view funcLine, std::string_view dataLine, std::string_view missing) {
    // The first text stays empty, so these bridges pass no heading line as QuickMgr and
    // TapTapBridge do. The parameters are views: pass literals, as the callers here do, or text
    // that outlives the command.
    return {{}, funcLine, dataLine, missing};
}

}  // namespace

// ---- QuickMgr ----

void QuickMgr::Describe(Engine::TypeBuilder<QuickMgr>& type) {
    type.Static("Init", &Init)
        .Static("CallC", &CallC)
        .StaticProperty("instance", &instance)
        .StaticProperty("classStr", [] { return std::string(classStr); });
    HostClass::Describe(type, "javaObj", javaObj);
    // The whole table is handed over, so answers are not repeated by hand in the chain above; a
    // new one goes into the table.
    BridgeAnswer::Describe(type, QuickAnswers());
}

void QuickMgr::Init() {
    // The object comes first so that an answer sent while the host class starts already has a
    // receiver.
    MakeBridgeObject<QuickMgr>("QuickMgr");
    javaObj.Init();
}

QuickMgr* QuickMgr::instance() { return Slot<QuickMgr>().Get(); }

void QuickMgr::CallC(const std::string& func, const std::optional<std::string>& data) {
    javaObj.Command({"QuickMgr ===>CallC", "QuickMgr ===>func==", "QuickMgr ===>data=="}, func, data);
}

// ---- YDSDKMgr ----

void YDSDKMgr::Describe(Engine::TypeBuilder<YDSDKMgr>& type) {
    type.Static("SetLoginCallback", &SetLoginCallback)
        .Static("SetValidateCallback", &SetValidateCallback)
        .Static("Init", &Init)
        .Static("CallC", &CallC)
        .Static("CheckVerifyEnable", &CheckVerifyEnable)
        .StaticProperty("Instance", &Instance)
        .StaticField("Inst", &Inst)
        .StaticProperty("classStr", [] { return std::string(classStr); });
    HostClass::Describe(type, "javaObj", javaObj);
    BridgeAnswer::Describe(type, YDAnswers());
}

void YDSDKMgr::Init() {
    MakeBridgeObject<YDSDKMgr>("YDSDKMgr");
    // Only looks the class up and, unlike the overseas bridges, calls no "init". A missing class
    // is logged and the bridge object stays.
    if (!javaObj.Find()) Engine::Log::Error(std::string("YDSDKMgr ==>Init :: 找不到 :: ") + classStr);
}

YDSDKMgr* YDSDKMgr::Instance() { return Slot<YDSDKMgr>().Get(); }

void YDSDKMgr::CallC(const std::string& func, const std::optional<std::string>& data) {
    javaObj.Command(SdkCall("YDSDKMgr ===>json.type==", "YDSDKMgr ===>json.data==", "YDSDKMgr =javaObj==>null"), func,
                    data);
}

// ---- TapTapBridge ----

void TapTapBridge::Describe(Engine::TypeBuilder<TapTapBridge>& type) {
    type.Static("Init", &Init)
        .Static("CallC", &CallC)
        .StaticProperty("instance", &instance)
        .StaticProperty("classStr", [] { return std::string(classStr); });
    HostClass::Describe(type, "javaObj", javaObj);
    BridgeAnswer::Describe(type, TapTapAnswers());
}

void TapTapBridge::Init(const std::optional<std::string>& data) {
    MakeBridgeObject<TapTapBridge>("TapTapBridge");
    // Built once because both failures below, a missing class and a refused "init", write the same
    // line.
    const std::string notFound = std::string("TapTapBridge ==classStr=> ") + classStr + "没有找到";
    if (!javaObj.Find()) {
        Engine::Log::Info(notFound);
        return;
    }
    try {
        // Goes through CallC rather than straight to the handle, so this first command is sent and
        // logged like later ones. It also passes the caller's data on, where other bridges start
        // with none.
        CallC("init", data);
    } catch (const Engine::Error&) {
        Engine::Log::Info(notFound);
    }
}

TapTapBridge* TapTapBridge::instance() { return Slot<TapTapBridge>().Get(); }

void TapTapBridge::CallC(const std::string& func, const std::optional<std::string>& data) {
    // Passes a heading and a line for a missing class as well, so the SdkCall form, which leaves
    // the heading empty, does not fit here.
    javaObj.Command({"TapTapBridge ===>CallC",
                     "TapTapBridge ===>func==", "TapTapBridge ===>data==", "TapTapBridge ==javaObj=> null", true},
                    func, data);
}

// ---- FaceBookMgr, GoogleMgr: the handle and "init" first, then the bridge object ----

void FaceBookMgr::Describe(Engine::TypeBuilder<FaceBookMgr>& type) {
    type.Static("Init", &Init).Static("callBridgeMgr", &callBridgeMgr).StaticProperty("Instance", &Instance);
    HostClass::Describe(type, "javaObj", javaObj);
    BridgeAnswer::Describe(type, FaceBookAnswers());
}

void FaceBookMgr::Init() {
    // StartHostClass swallows an Engine::Error, so the bridge object is made below even on a
    // device without the class, and Instance() still returns it.
    StartHostClass(javaObj, "FaceBookMgr ==海外SDK 国内渠道请忽略此错误===>Init:");
    MakeBridgeObject<FaceBookMgr>("FaceBookMgr");
}

FaceBookMgr* FaceBookMgr::Instance() { return Slot<FaceBookMgr>().Get(); }

void FaceBookMgr::callBridgeMgr(const std::string& func, const std::optional<std::string>& data) {
    javaObj.Command(
        SdkCall("FaceBookMgr ===>json.type==", "FaceBookMgr ===>json.data==", "FaceBookMgr =javaObj==>null"), func,
        data);
}

void GoogleMgr::Describe(Engine::TypeBuilder<GoogleMgr>& type) {
    type.Static("Init", &Init).Static("callBridgeMgr", &callBridgeMgr).StaticProperty("Instance", &Instance);
    HostClass::Describe(type, "javaObj", javaObj);
    BridgeAnswer::Describe(type, GoogleAnswers());
}

void GoogleMgr::Init() {
    // The text tells readers of the log that this error can be ignored on domestic channels.
    StartHostClass(javaObj, "GoogleMgr ==海外SDK 国内渠道请忽略此错误===>Init:");
    MakeBridgeObject<GoogleMgr>("GoogleMgr");
}

GoogleMgr* GoogleMgr::Instance() { return Slot<GoogleMgr>().Get(); }

void GoogleMgr::callBridgeMgr(const std::string& func, const std::optional<std::string>& data) {
    javaObj.Command(SdkCall("GoogleMgr ===>json.type==", "GoogleMgr ===>json.data==", "GoogleMgr =javaObj==>null"),
                    func, data);
}

// ---- AppsFlyerMgr, AppLovinMgr: the bridge object first, then the handle and "init" ----

void AppsFlyerMgr::Describe(Engine::TypeBuilder<AppsFlyerMgr>& type) {
    type.Static("Init", &Init)
        .Static("callBridgeMgr", &callBridgeMgr)
        .Static("sendLog", &sendLog)
        .StaticProperty("Instance", &Instance);
    // There is no answer table for this bridge: the host class is registered for outgoing commands
    // and no host answer is.
    HostClass::Describe(type, "javaObj", javaObj);
}

void AppsFlyerMgr::Init() {
    // The reverse of the order in FaceBookMgr and GoogleMgr: here the receiver exists before the
    // host class gets its "init".
    MakeBridgeObject<AppsFlyerMgr>("AppsFlyerMgr");
    StartHostClass(javaObj, "AppsFlyerMgr ==海外SDK 国内渠道请忽略此错误===>Init:");
}

AppsFlyerMgr* AppsFlyerMgr::Instance() { return Slot<AppsFlyerMgr>().Get(); }

void AppsFlyerMgr::callBridgeMgr(const std::string& func, const std::optional<std::string>& data) {
    javaObj.Command(
        SdkCall("AppsFlyerMgr ===>json.type==", "AppsFlyerMgr ===>json.data==", "AppsFlyerMgr =javaObj==>null"), func,
        data);
}

void AppLovinMgr::Describe(Engine::TypeBuilder<AppLovinMgr>& type) {
    type.Static("Init", &Init).Static("callBridgeMgr", &callBridgeMgr).StaticProperty("Instance", &Instance);
    HostClass::Describe(type, "javaObj", javaObj);
    BridgeAnswer::Describe(type, AppLovinAnswers());
}

void AppLovinMgr::Init() {
    // ThirdPartyMgr::Init starts neither this bridge nor TapTapBridge; both register their own
    // Init for scripts to call.
    MakeBridgeObject<AppLovinMgr>("AppLovinMgr");
    StartHostClass(javaObj, "AppLovinMgr ==海外SDK 国内渠道请忽略此错误===>Init:");
}

AppLovinMgr* AppLovinMgr::Instance() { return Slot<AppLovinMgr>().Get(); }

void AppLovinMgr::callBridgeMgr(const std::string& func, const std::optional<std::string>& data) {
    javaObj.Command(
        SdkCall("AppLovinMgr ===>json.type==", "AppLovinMgr ===>json.data==", "AppLovinMgr =javaObj==>null"), func,
        data);
}

// ---- ThirdPartyMgr ----

void ThirdPartyMgr::Describe(Engine::TypeBuilder<ThirdPartyMgr>& type) {
    type.Static("Init", &Init)
        .Static("CallC", &CallC)
        .StaticProperty("instance", &instance)
        .StaticProperty("classStr", [] { return std::string(classStr); })
        .StaticField("isOver", &isOver);
    HostClass::Describe(type, "javaObj", javaObj);
}

void ThirdPartyMgr::Init(const std::string& channel) {
    MakeBridgeObject<ThirdPartyMgr>("ThirdPartyMgr");
    // Set before any SDK starts, because the choice of bridges and AdMgr::Init below both depend
    // on it. Scripts can read it as a static field.
    isOver = XFramework::Tools::isOverseas(channel);
    const std::string missing = std::string("Java 检查该类是否存在 :: ") + classStr;
    // A missing class and a failing "init" give the same warning, and neither stops the channel's
    // own SDKs below from starting.
    try {
        if (javaObj.Find()) {
            javaObj.Call("init", std::nullopt);
        } else {
            Engine::Log::Warning(missing);
        }
    } catch (const Engine::Error&) {
        Engine::Log::Warning(missing);
    }
    // Exactly one branch runs, and the overseas test comes first: a channel that passed both tests
    // would get the overseas bridges. A channel that passes neither falls through to QuickMgr, so
    // an unknown name ends there too.
    if (isOver) {
        Engine::Log::Info("=============海外 SDK 初始化 " + channel);
        FaceBookMgr::Init();
        GoogleMgr::Init();
        AppsFlyerMgr::Init();
    } else if (XFramework::Tools::isGuanFang(channel)) {
        Engine::Log::Info("=============国内 SDK 初始化 " + channel);
        YDSDKMgr::Init();
    } else {
        Engine::Log::Info("=============国内 SDK Quick 初始化 " + channel);
        QuickMgr::Init();
    }
    // Runs for each channel, after its bridges. The flag picks AdAppLovin when true and AdGroMore
    // when false.
    AdMgr::Init(isOver);
}

ThirdPartyMgr* ThirdPartyMgr::instance() { return Slot<ThirdPartyMgr>().Get(); }

void ThirdPartyMgr::CallC(const std::string& func, const std::optional<std::string>& data) {
    // Checked here because this method calls the handle directly instead of using Command with its
    // line for a missing class. The warning names the command that was dropped.
    if (javaObj.empty()) {
        Engine::Log::Warning(std::string("Java 检查该类是否存在 :: ") + classStr + "|| func : " + func);
        return;
    }
    Engine::Log::Info("ThirdPartyMgr ===>callThirdParty");
    Engine::Log::Info("ThirdPartyMgr ===>func==" + func);
    // Null data is shown as an empty text in the log only; the call below still gets the optional
    // itself, so null and "" stay distinct.
    Engine::Log::Info("ThirdPartyMgr ===>data==" + data.value_or(""));
    // Unlike the "init" call in Init, this one is not wrapped in a try, so an Engine::Error from
    // the host call passes on to the caller.
    javaObj.Call(func, data);
}

}  // namespace SDKS
