#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/base/Delegate.h"
#include "engine/world/Component.h"
#include "engine/world/Routine.h"

namespace SDKS {

/// How the attribution SDK is started.
struct AttributionConfig {
    enum class Environment { Sandbox, Production };
    enum class LogLevel { Verbose, Debug, Info, Warn, Error, Assert, Suppress };

    std::string appToken;
    Environment environment = Environment::Sandbox;
    /// Whether the SDK may silence its own log.
    bool allowSuppressLogLevel = false;
    LogLevel logLevel = LogLevel::Verbose;
};

/// One event for the attribution SDK: its key and what the shell adds to it.
struct AttributionEvent {
    using Parameters = std::vector<std::pair<std::string, std::string>>;

    std::string eventToken;
    std::optional<double> revenue;
    std::string currency;
    std::optional<std::string> transactionId;
    std::optional<std::string> callbackId;
    Parameters callbackParameters;
    Parameters partnerParameters;
};

/// What the shell asks of the attribution SDK. The SDK runs only inside the application; the player's stand-in says
/// so in the log, tracks nothing and reads no id.
class IAttribution {
public:
    virtual ~IAttribution() = default;
    virtual void Start(const AttributionConfig& config) = 0;
    /// Has the SDK's readers of the OAID and of the IMEI read the device's ids.
    virtual void ReadOaid() = 0;
    virtual void ReadImei() = 0;
    virtual void SetEnabled(bool enabled) = 0;
    virtual bool IsEnabled() = 0;
    virtual void SendFirstPackages() = 0;
    virtual void SetOfflineMode(bool offline) = 0;
    virtual void SetDeviceToken(const std::string& token) = 0;
    virtual std::optional<std::string> GetAdid() = 0;
    virtual std::optional<std::string> GetIdfa() = 0;
    virtual void TrackEvent(const AttributionEvent& event) = 0;
    /// The answer may come on any thread, at any time, or never.
    virtual void GetGoogleAdId(std::function<void(std::string)> answer) = 0;

    /// The SDK in use; tests put a recording one in place, and null brings the stand-in back.
    static IAttribution& Current();
    static void Use(std::unique_ptr<IAttribution> attribution);
};

/// Lua's thin layer over the attribution SDK: start-up, events with revenue, ids and parameters, and the advertising
/// id read over frames. Nothing in the shell calls it.
class AdJustMgr : public Engine::Component {
public:
    using IdsRead = Engine::Delegate<void(std::string)>;

    static void Describe(Engine::TypeBuilder<AdJustMgr>& type);

    static void init(const std::string& appToken, bool isProduction);
    static void InitUniqueCode();
    static void SetEnabled(bool enabled);
    static bool IsEnabled();
    static void SendFirstPackages();
    static void SetOfflineMode(bool offline);
    static void SetDeviceToken(const std::string& token);
    static std::optional<std::string> getAdid();
    static std::optional<std::string> getIdfa();

    // These track whether or not the SDK is enabled.
    static void SendEvent(const std::string& eventKey);
    static void SendTransactionId(const std::string& eventKey, const std::string& transactionId);
    /// `parames` is keys and values joined by "_": "k1_v1_k2_v2"; an odd last item is dropped.
    static void SendParameter(const std::string& eventKey, const std::string& parames);

    // These track only while the SDK is enabled.
    /// `revenue` is a decimal number; any other text is an error and tracks nothing.
    static void SendRevenue(const std::string& eventKey, const std::string& revenue, const std::string& currency);
    static void SendPartnerParameter(const std::string& eventKey, const std::string& parames);
    static void SendCallbackId(const std::string& eventKey, const std::string& callbackId);

    /// A routine that asks for the Google advertising id and hands it to `onDeviceIdsRead`, or the empty string once
    /// 3 s of game time have passed without an answer. Lua runs it on the routine host.
    static Engine::Routine getGoogleAdId(IdsRead onDeviceIdsRead);

private:
    /// Lets `change` shape the event before it is tracked; the shell's own step, not Lua's.
    static void TrackEvent(const std::string& eventKey, const std::function<void(AttributionEvent&)>& change);
};

}  // namespace SDKS
