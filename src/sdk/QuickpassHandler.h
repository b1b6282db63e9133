#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "engine/base/Delegate.h"
#include "engine/base/Object.h"
#include "engine/host/Java.h"
#include "sdk/QuickpassUiConfig.h"

namespace SDKS {

/// The bridge to the one-tap phone-number login SDK that the host application carries. It holds the SDK's singleton
/// and calls it; the SDK answers through the four listeners below, which only log and close the login page. Nothing
/// that a login yields, neither token, access code nor phone number, is written to the log.
class QuickpassHandler {
public:
    static void Describe(Engine::TypeBuilder<QuickpassHandler>& type);

    static constexpr const char* sdkClass = "com.netease.nis.quicklogin.QuickLogin";
    /// The line of every operation that finds no singleton.
    static constexpr const char* noSingleton = "号码认证单例对象为空";

    /// The SDK's singleton; empty until `Init`.
    static inline std::shared_ptr<Engine::JavaObject> objQuickLogin;
    /// Lua's own: nothing on this platform calls it, sets `YDToken` or sets `finished`.
    static inline Engine::Delegate<void(std::optional<std::string>)> endAction;
    static inline std::optional<std::string> YDToken;
    static inline bool finished = false;

    /// Takes the SDK's singleton and starts it for the running application. May run again.
    static void Init(const std::string& businessId, int32_t timeout, bool debug);
    static void PreFetchNumber();
    /// Opens the SDK's one-tap login page.
    static void OnPassLogin();
    static void CloseLoginAuthView();
    /// False without a singleton, or when the SDK's network check answers 4 or 5.
    static bool CheckVerifyEnable();
    /// Builds the login page from the settings and hands it to the SDK.
    static void SetUiConfig(const QuickpassUiConfig& uiConfig);
    /// The page of another platform: nothing to do here.
    static void setIOSUiConfig(const std::optional<std::string>& json);
    /// The platform colour parser's int for a colour text; a text it rejects is an error.
    static int32_t ParseColor(const std::string& colorStr);
};

/// Stands for the SDK's token listener: the answer to a one-tap login.
struct QuickpassCallback {
    static void Describe(Engine::TypeBuilder<QuickpassCallback>& type);
    static constexpr const char* javaInterface = "com.netease.nis.quicklogin.listener.QuickLoginTokenListener";

    void onGetTokenSuccess(const std::optional<std::string>& YDToken,
                           const std::optional<std::string>& accessCode) const;
    void onGetTokenError(const std::optional<std::string>& YDToken, const std::optional<std::string>& msg) const;
    void onCancelGetToken() const;
};

/// Stands for the SDK's listener of a pre-fetched phone number.
struct QuickpassPreCallback {
    static void Describe(Engine::TypeBuilder<QuickpassPreCallback>& type);
    static constexpr const char* javaInterface = "com.netease.nis.quicklogin.listener.QuickLoginPreMobileListener";

    void onGetMobileNumberSuccess(const std::optional<std::string>& YDToken,
                                  const std::optional<std::string>& mobileNumber) const;
    void onGetMobileNumberError(const std::optional<std::string>& YDToken, const std::optional<std::string>& msg) const;
};

/// Stands for the login page's listener of its own views.
struct ClickEventListener {
    static void Describe(Engine::TypeBuilder<ClickEventListener>& type);
    static constexpr const char* javaInterface = "com.netease.nis.quicklogin.listener.ClickEventListener";

    void onClick(int32_t viewType, int32_t code) const;
};

/// Stands for the login page's listener of the game's own views. Its arguments are Java objects, which Lua cannot
/// hold, so Lua does not see it.
struct CustomViewListener {
    static constexpr const char* javaInterface = "com.netease.nis.quicklogin.utils.LoginUiHelper$CustomViewListener";

    void onClick(const std::shared_ptr<Engine::JavaObject>& context,
                 const std::shared_ptr<Engine::JavaObject>& view) const;
};

}  // namespace SDKS
