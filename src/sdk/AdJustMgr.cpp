/*
 * Forwards calls from Lua to the one current IAttribution, which is an AbsentAttribution until Use
 * puts another in place. Events take one of two paths: TrackAlways hands them straight over, while
 * AdJustMgr::TrackEvent first asks whether tracking is enabled and then lets a callback fill in
 * the event. The text arguments of parameters and revenues are parsed here before the event goes
 * out. The advertising id may be answered on another thread, so it passes through a locked
 * AdIdAnswer that a routine polls once a frame.
 */
#include "sdk/AdJustMgr.h"

#include <charconv>
#include <cmath>
#include <mutex>

#include "engine/base/Error.h"
#include "engine/base/Log.h"
#include "engine/base/Strings.h"
#include "engine/base/Time.h"
#include "engine/meta/TypeBuilder.h"

namespace SDKS {

namespace {

// Since IsEnabled is false here, the senders that go through AdJustMgr::TrackEvent stop at its
// check, and those that go through TrackAlways end in the empty TrackEvent below.
class AbsentAttribution final : public IAttribution {
public:
    void Start(const AttributionConfig&) override {
        Engine::Log::Warning("the attribution SDK is absent: nothing is tracked");
    }
    void ReadOaid() override {}
    void ReadImei() override {}
    void SetEnabled(bool) override {}
    bool IsEnabled() override { return false; }
    void SendFirstPackages() override {}
    void SetOfflineMode(bool) override {}
    void SetDeviceToken(const std::string&) override {}
    std::optional<std::string> GetAdid() override { return std::nullopt; }
    std::optional<std::string> GetIdfa() override { return std::nullopt; }
    void TrackEvent(const AttributionEvent&) override {}
    // No id is there to be read, and waiting would tell Lua nothing more.
    void GetGoogleAdId(std::function<void(std::string)> answer) override { answer(""); }
};

// Built on the first call, so it doesn't depend on the initialization order of other statics. It
// returns the pointer itself by reference, which lets Use replace what it holds.
std::unique_ptr<IAttribution>& Attribution() {
    static std::unique_ptr<IAttribution> attribution = std::make_unique<AbsentAttribution>();
    return attribution;
}

/// How long the advertising id may take, in seconds of game time.
constexpr float AdIdTimeout = 3.0f;

/// The advertising id as the SDK hands it over, from whichever thread it answers on.
class AdIdAnswer {
public:
    void Give(std::string id) {
        const std::lock_guard lock(m_mutex);
        // The id and the flag change under one lock, so a reader that sees m_done also sees the
        // whole id. A second answer would overwrite the first.
        m_id = std::move(id);
        m_done = true;
    }
    // Empty optional means no answer yet; an empty string is an answer. The id is copied out and
    // stays, so asking again gives it again.
    std::optional<std::string> Taken() {
        const std::lock_guard lock(m_mutex);
        return m_done ? std::optional<std::string>(m_id) : std::nullopt;
    }

private:
    std::mutex m_mutex;
    bool m_done = false;
    std::string m_id;
};

/// "k1_v1_k2_v2" as pairs; empty items count, and an odd last one is dropped.
AttributionEvent::Parameters PairUp(const std::string& parames) {
    const std::vector<std::string_view> items = Engine::Split(parames, '_');
    AttributionEvent::Parameters pairs;
    // With "a_1_b" there are three items: i = 0 pairs a with 1, and at i = 2 the test 3 < 3 fails,
    // so b is left out. An underscore inside a key or value shifts everything after it:
    // "user_id_7" gives user the value id.
    for (size_t i = 0; i + 1 < items.size(); i += 2) pairs.emplace_back(items[i], items[i + 1]);
    return pairs;
}

double ParseRevenue(const std::string& revenue) {
    const std::string_view text = Engine::Trim(revenue);
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Each test stops a different input: "1.5x" parses but ends early, "1e999" is out of range,
    // and "inf" or "nan" parse in full yet are not finite.
    if (text.empty() || error != std::errc() || end != text.data() + text.size() || !std::isfinite(value))
        throw Engine::Error("a revenue must be a decimal number: \"{}\"", revenue);
    return value;
}

void TrackAlways(const AttributionEvent& event) { IAttribution::Current().TrackEvent(event); }

}  // namespace

IAttribution& IAttribution::Current() { return *Attribution(); }

void IAttribution::Use(std::unique_ptr<IAttribution> attribution) {
    // Null is replaced here, so Current can dereference without a check. The former object is
    // destroyed, so a reference taken from Current must not be kept across this call.
    Attribution() = attribution ? std::move(attribution) : std::make_unique<AbsentAttribution>();
}

void AdJustMgr::Describe(Engine::TypeBuilder<AdJustMgr>& type) {
    type.Static("init", &init)
        .Static("InitUniqueCode", &InitUniqueCode)
        .Static("SetEnabled", &SetEnabled)
        .Static("IsEnabled", &IsEnabled)
        .Static("SendFirstPackages", &SendFirstPackages)
        .Static("SetOfflineMode", &SetOfflineMode)
        .Static("SetDeviceToken", &SetDeviceToken)
        .Static("getAdid", &getAdid)
        .Static("getIdfa", &getIdfa)
        .Static("SendEvent", &SendEvent)
        .Static("SendTransactionId", &SendTransactionId)
        .Static("SendParameter", &SendParameter)
        .Static("SendRevenue", &SendRevenue)
        .Static("SendPartnerParameter", &SendPartnerParameter)
        .Static("SendCallbackId", &SendCallbackId)
        .Static("getGoogleAdId", &getGoogleAdId);
}

void AdJustMgr::init(const std::string& appToken, bool isProduction) {
    if (isProduction) Engine::Log::Info("AdJustMgr ==========>Production");
    AttributionConfig config;
    config.appToken = appToken;
    config.environment =
        isProduction ? AttributionConfig::Environment::Production : AttributionConfig::Environment::Sandbox;
    // Only production allows suppression; the level itself is Verbose in both environments.
    config.allowSuppressLogLevel = isProduction;
    config.logLevel = AttributionConfig::LogLevel::Verbose;
    IAttribution::Current().Start(config);
}

void AdJustMgr::InitUniqueCode() {
    IAttribution::Current().ReadOaid();
    IAttribution::Current().ReadImei();
}

void AdJustMgr::SetEnabled(bool enabled) { IAttribution::Current().SetEnabled(enabled); }
bool AdJustMgr::IsEnabled() { return IAttribution::Current().IsEnabled(); }
void AdJustMgr::SendFirstPackages() { IAttribution::Current().SendFirstPackages(); }
void AdJustMgr::SetOfflineMode(bool offline) { IAttribution::Current().SetOfflineMode(offline); }
void AdJustMgr::SetDeviceToken(const std::string& token) { IAttribution::Current().SetDeviceToken(token); }
std::optional<std::string> AdJustMgr::getAdid() { return IAttribution::Current().GetAdid(); }
std::optional<std::string> AdJustMgr::getIdfa() { return IAttribution::Current().GetIdfa(); }

void AdJustMgr::SendEvent(const std::string& eventKey) { TrackAlways({.eventToken = eventKey}); }

void AdJustMgr::SendTransactionId(const std::string& eventKey, const std::string& transactionId) {
    TrackAlways({.eventToken = eventKey, .transactionId = transactionId});
}

void AdJustMgr::SendParameter(const std::string& eventKey, const std::string& parames) {
    TrackAlways({.eventToken = eventKey, .callbackParameters = PairUp(parames)});
}

void AdJustMgr::SendRevenue(const std::string& eventKey, const std::string& revenue, const std::string& currency) {
    Engine::Log::Info("===eventKey==>" + eventKey);
    Engine::Log::Info("===revenue==>" + revenue);
    Engine::Log::Info("===currency==>" + currency);
    // Capturing by reference works because TrackEvent runs the callback before it returns and
    // doesn't keep it.
    TrackEvent(eventKey, [&](AttributionEvent& event) {
        event.revenue = ParseRevenue(revenue);
        event.currency = currency;
    });
}

void AdJustMgr::SendPartnerParameter(const std::string& eventKey, const std::string& parames) {
    TrackEvent(eventKey, [&](AttributionEvent& event) { event.partnerParameters = PairUp(parames); });
}

void AdJustMgr::SendCallbackId(const std::string& eventKey, const std::string& callbackId) {
    TrackEvent(eventKey, [&](AttributionEvent& event) { event.callbackId = callbackId; });
}

void AdJustMgr::TrackEvent(const std::string& eventKey, const std::function<void(AttributionEvent&)>& change) {
    // Leaving before `change` runs means that a malformed revenue throws only while tracking is
    // enabled.
    if (!IsEnabled()) {
        Engine::Log::Info("############# 当前 AdJust SDK 被禁用############# || eventKey=" + eventKey);
        return;
    }
    AttributionEvent event{.eventToken = eventKey};
    // An exception from here skips the tracking and the log line below.
    change(event);
    IAttribution::Current().TrackEvent(event);
    Engine::Log::Info("AdJust 发送事件=》" + eventKey);
}

// The delegate is taken by value, so the coroutine holds its own copy across the frames it waits.
Engine::Routine AdJustMgr::getGoogleAdId(IdsRead onDeviceIdsRead) {
    // Shared with the SDK's answer, which may outlive this routine.
    const auto answer = std::make_shared<AdIdAnswer>();
    IAttribution::Current().GetGoogleAdId([answer](std::string id) { answer->Give(std::move(id)); });
    float elapsed = 0;
    while (true) {
        // Looked at before the first wait, so an answer given during the request itself is
        // delivered without losing a frame.
        if (const std::optional<std::string> id = answer->Taken()) {
            onDeviceIdsRead(*id);
            co_return;
        }
        co_await Engine::NextFrame();
        elapsed += Engine::Time::deltaTime();
        // The limit must be exceeded, not just reached: with frames of 0.5 s the sixth brings 3.0
        // and waits on, the seventh brings 3.5 and gives up.
        if (elapsed > AdIdTimeout) {
            Engine::Log::Error("AdJustMgr getGoogleAdId timeout");
            onDeviceIdsRead("");
            co_return;
        }
    }
}

}  // namespace SDKS
