#pragma once

#include <optional>
#include <string>

#include "engine/base/Delegate.h"
#include "engine/world/Component.h"
#include "sdk/JavaBridge.h"

namespace SDKS {

/// The channel aggregator's login SDK: commands out, and its six answers (start, login, logout, account switch,
/// exit and parameters) back to Lua.
class QuickMgr : public Engine::Component {
public:
    static void Describe(Engine::TypeBuilder<QuickMgr>& type);

    static constexpr const char* classStr = "com.RaVezedara.MyQuickMgr";
    static inline HostClass javaObj{classStr};
    static inline BridgeCallback onInit, onLogin, onLogout, onSwitch, onExit, onParame;

    /// Makes the bridge object and looks the host class up; the SDK is started by a command.
    static void Init();
    static QuickMgr* instance();
    static void CallC(const std::string& func, const std::optional<std::string>& data);
};

/// The official channels' login and verification SDK.
class YDSDKMgr : public Engine::Component {
public:
    static void Describe(Engine::TypeBuilder<YDSDKMgr>& type);

    static constexpr const char* classStr = "com.thirdparty.YDSDKMgr";
    static inline HostClass javaObj{classStr};
    static inline BridgeCallback onLoginCallback, onValidateCallback;
    /// Lua's own: the shell never sets or reads it.
    static inline Engine::Ref<YDSDKMgr> Inst;

    static void Init();
    static YDSDKMgr* Instance();
    static void CallC(const std::string& func, const std::optional<std::string>& data);
    static void SetLoginCallback(BridgeCallback callback) { onLoginCallback = std::move(callback); }
    static void SetValidateCallback(BridgeCallback callback) { onValidateCallback = std::move(callback); }
    /// Verification is always on.
    static bool CheckVerifyEnable() { return true; }
};

/// The TapTap SDK: login and update notices. Started by Lua, not by the channel.
class TapTapBridge : public Engine::Component {
public:
    static void Describe(Engine::TypeBuilder<TapTapBridge>& type);

    static constexpr const char* classStr = "com.thirdparty.TapTapSDKMgr";
    static inline HostClass javaObj{classStr};
    static inline BridgeCallback onTapTapUpdate, onLoginCallback;

    /// Makes the bridge object, then looks the host class up and sends it "init" with `data`.
    static void Init(const std::optional<std::string>& data);
    static TapTapBridge* instance();
    static void CallC(const std::string& func, const std::optional<std::string>& data);
};

/// The overseas login SDKs and the attribution SDK, and the rewarded-video SDK that Lua starts; each is one host
/// class with a static "init" and commands by name. They differ only in their names and answers.
class FaceBookMgr : public Engine::Component {
public:
    static void Describe(Engine::TypeBuilder<FaceBookMgr>& type);
    static inline HostClass javaObj{"com.thirdparty.FaceBookMgr"};
    static inline BridgeCallback onLoginCallback;
    static void Init();
    static FaceBookMgr* Instance();
    static void callBridgeMgr(const std::string& func, const std::optional<std::string>& data);
};

class GoogleMgr : public Engine::Component {
public:
    static void Describe(Engine::TypeBuilder<GoogleMgr>& type);
    static inline HostClass javaObj{"com.thirdparty.GoogleMgr"};
    static inline BridgeCallback onLoginCallback;
    static void Init();
    static GoogleMgr* Instance();
    static void callBridgeMgr(const std::string& func, const std::optional<std::string>& data);
};

class AppsFlyerMgr : public Engine::Component {
public:
    static void Describe(Engine::TypeBuilder<AppsFlyerMgr>& type);
    static inline HostClass javaObj{"com.thirdparty.AppsFlyerMgr"};
    static void Init();
    static AppsFlyerMgr* Instance();
    static void callBridgeMgr(const std::string& func, const std::optional<std::string>& data);
    /// Reports an event to the attribution SDK.
    static void sendLog(const std::optional<std::string>& data) { callBridgeMgr("sendLog", data); }
};

class AppLovinMgr : public Engine::Component {
public:
    static void Describe(Engine::TypeBuilder<AppLovinMgr>& type);
    static inline HostClass javaObj{"com.thirdparty.AppLovinMgr"};
    static inline BridgeCallback onRewardVideo;
    static void Init();
    static AppLovinMgr* Instance();
    static void callBridgeMgr(const std::string& func, const std::optional<std::string>& data);
};

/// Starts the platform SDKs that belong to the distribution channel: the host's SDK manager, then the login and
/// attribution bridges of the channel's family, then the ads.
class ThirdPartyMgr : public Engine::Component {
public:
    static void Describe(Engine::TypeBuilder<ThirdPartyMgr>& type);

    static constexpr const char* classStr = "com.thirdparty.ThirdPartyMgr";
    static inline HostClass javaObj{classStr};
    static inline bool isOver = false;

    static void Init(const std::string& channel);
    static ThirdPartyMgr* instance();
    static void CallC(const std::string& func, const std::optional<std::string>& data);
};

}  // namespace SDKS
