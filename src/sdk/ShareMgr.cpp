/*
 * Puts image sharing and social login in front of a share package that is looked up on first use,
 * with a refusing substitute when there is none. A request stores its script handler and then
 * calls the package, whose result comes back through `OnShareResult` or `OnAuthorizeResult` and
 * from there to the stored handler. Only one handler of each kind is kept, so a second request
 * replaces the first one's even if that has not been answered. The privacy consent goes through a
 * static reference to the component that found its package last.
 */
#include "sdk/ShareMgr.h"

#include <nlohmann/json.hpp>

#include "engine/base/Error.h"
#include "engine/base/Log.h"
#include "engine/meta/TypeBuilder.h"

namespace {

/// The player has no share package: nothing is shared or authorised, and each attempt fails.
class AbsentShareSdk final : public IShareSdk {
public:
    void SetResultHandlers(Result share, Result authorize) override {
        m_share = std::move(share);
        m_authorize = std::move(authorize);
    }
    // The refusal names the first platform offered, or 0 when the list is empty.
    void ShowPlatformList(const std::vector<int>& platforms, const Content&, int, int) override {
        Refuse(m_share, platforms.empty() ? 0 : platforms.front());
    }
    void Authorize(int platform) override { Refuse(m_authorize, platform); }
    Data AuthorizationData(int) override { return {}; }
    std::string AppId(int) override { return ""; }
    void SubmitPolicyGrantResult(bool) override {}

private:
    // The answer comes at once, inside the request itself, so the caller must have stored its
    // handler beforehand. Only "msg" is filled in, and `FailureLine` then prints an empty stack.
    static void Refuse(const Result& result, int platform) {
        Engine::Log::Warning("the share package is absent: nothing is shared or authorised");
        result(Fail, platform, {{"msg", "the share package is absent"}});
    }

    Result m_share, m_authorize;
};

// A platform without a name here appears as its number, so 7 gives "7".
std::string PlatformName(int platform) {
    switch (platform) {
        case IShareSdk::QQ: return "QQ";
        case IShareSdk::WeChat: return "WeChat";
        default: return std::to_string(platform);
    }
}

// A missing name reads as the empty string, and looking it up adds nothing to the map.
std::string Member(const IShareSdk::Data& data, const std::string& name) {
    const auto found = data.find(name);
    return found == data.end() ? std::string() : found->second;
}

/// Broken UTF-8 from the package becomes U+FFFD rather than an error.
std::string Json(const IShareSdk::Data& data) {
    // The indent of -1 keeps the text on one line, and `false` leaves non-ASCII characters
    // unescaped.
    return nlohmann::json(data).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

std::string FailureLine(const IShareSdk::Data& result) {
    return "fail! throwable stack = " + Member(result, "stack") + "; error msg = " + Member(result, "msg");
}

}  // namespace

void ShareMgr::Describe(Engine::TypeBuilder<ShareMgr>& type) {
    type.Method("Share", &ShareMgr::Share).Method("Authen", &ShareMgr::Authen).Static("submit", &submit);
}

// Forces the lookup even if no script ever shares, because `submit` needs a component that has
// already registered itself for the consent.
void ShareMgr::Start() { ssdk(); }

IShareSdk& ShareMgr::ssdk() {
    // Also from a call that comes before the first frame has started the component.
    if (!m_ssdk) {
        // An unset finder and a finder that returns null both lead to the substitute, so `m_ssdk`
        // is never null after this block. The handlers are attached once, right after creation and
        // before any request can reach the package.
        m_ssdk = IShareSdk::FindPackage ? IShareSdk::FindPackage() : nullptr;
        if (!m_ssdk) m_ssdk = std::make_unique<AbsentShareSdk>();
        m_ssdk->SetResultHandlers({this, &ShareMgr::OnShareResult}, {this, &ShareMgr::OnAuthorizeResult});
        s_consent = *this;
    }
    return *m_ssdk;
}

void ShareMgr::Share(const std::string& path, Engine::Action cb, const std::vector<int>& list) {
    Engine::Log::Info("Share image path=" + path);
    const IShareSdk::Content content{.imagePath = path, .shareType = IShareSdk::ImageShare};
    // Kept before the package is asked, since it may answer at once.
    sharecb = std::move(cb);
    ssdk().ShowPlatformList(list, content, 100, 100);
}

void ShareMgr::Authen(int platform, Engine::Delegate<void(std::string)> cb) {
    authencb = std::move(cb);
    ssdk().Authorize(platform);
}

void ShareMgr::submit() {
    Engine::Log::Info("ShareMgr--submit");
    if (!s_consent) throw Engine::Error("there is no ShareMgr whose share package could take the consent");
    s_consent->ssdk().SubmitPolicyGrantResult(true);
}

// The handler runs on success alone. A cancelled or failed share is only logged, so a script
// waiting for `cb` hears nothing of it.
void ShareMgr::OnShareResult(int state, int platform, const IShareSdk::Data& result) {
    switch (state) {
        case IShareSdk::Cancel: Engine::Log::Info("cancel !"); return;
        case IShareSdk::Fail: Engine::Log::Info(FailureLine(result) + " type = " + PlatformName(platform)); return;
        case IShareSdk::Success: {
            Engine::Log::Info("share result :" + Json(result));
            // Run from a copy, since the handler may start another share and so replace `sharecb`
            // while it is running.
            const Engine::Action callback = sharecb;
            callback();
            return;
        }
        default: return;
    }
}

// Unlike a share, an authorisation reports cancelling and failure to the handler too. A failure
// leaves `answer` empty, and a state outside the three known ones returns without calling
// anything.
void ShareMgr::OnAuthorizeResult(int state, int platform, const IShareSdk::Data& result) {
    // What the platform authorised is the player's: only its arrival is written down.
    Engine::Log::Info("ShareMgr ===>Authen result arrived from " + PlatformName(platform));
    std::string answer;
    switch (state) {
        case IShareSdk::Cancel:
            Engine::Log::Info("cancel !");
            answer = "cancel";
            break;
        case IShareSdk::Fail: Engine::Log::Info(FailureLine(result)); break;
        case IShareSdk::Success: {
            // The credentials come from what the package stores for the platform, not from
            // `result`.
            const IShareSdk::Data data = ssdk().AuthorizationData(platform);
            std::string appId;
            if (platform == IShareSdk::QQ || platform == IShareSdk::WeChat)
                appId = ssdk().AppId(platform);
            else
                Engine::Log::Error("Unsupported platform {}", PlatformName(platform));
            // The stored name "openID" becomes "openid" in the answer. On a platform other than
            // the two, the error is logged and the answer is still sent, with an empty "appid".
            answer = Json({{"appid", appId}, {"token", Member(data, "token")}, {"openid", Member(data, "openID")}});
            break;
        }
        default: return;
    }
    const Engine::Delegate<void(std::string)> callback = authencb;
    callback(std::move(answer));
}
