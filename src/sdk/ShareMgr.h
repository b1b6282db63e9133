#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Delegate.h"
#include "engine/world/Component.h"

/// What the shell asks of the share and social-login package, whose components sit on the object that carries
/// `ShareMgr`. The package runs only inside the application; the player's stand-in says so in the log and answers
/// every share and authorisation with a failure.
class IShareSdk {
public:
    /// The package's result states.
    enum State { Success = 1, Fail = 2, Cancel = 3 };
    /// The package's numbers of the two platforms that authorise.
    enum Platform { WeChat = 22, QQ = 24 };
    /// The package's share type of an image.
    static constexpr int ImageShare = 2;
    /// Texts by name: a result's "stack" and "msg", or a platform's stored "token" and "openID".
    using Data = std::map<std::string, std::string>;
    using Result = Engine::Delegate<void(int state, int platform, const Data& result)>;

    /// What a share carries: an image from a file.
    struct Content {
        std::string imagePath;
        int shareType = 0;
    };

    virtual ~IShareSdk() = default;
    virtual void SetResultHandlers(Result share, Result authorize) = 0;
    /// Offers the platforms in `platforms` for sharing `content`, in a menu at (x, y).
    virtual void ShowPlatformList(const std::vector<int>& platforms, const Content& content, int x, int y) = 0;
    virtual void Authorize(int platform) = 0;
    /// The authorisation that the package keeps for the platform.
    virtual Data AuthorizationData(int platform) = 0;
    /// The app id that the package is configured with for the platform.
    virtual std::string AppId(int platform) = 0;
    /// The consent part of the package: whether the user has granted the privacy policy.
    virtual void SubmitPolicyGrantResult(bool granted) = 0;

    /// Finds the package on the object of a new `ShareMgr`; tests put a recording one in place, and null brings the
    /// stand-in back.
    static inline std::function<std::unique_ptr<IShareSdk>()> FindPackage;
};

/// Lua's image sharing and QQ or WeChat authorisation through the share package on the same object. It keeps the
/// last handler of each kind; authorisation data never reaches the log.
class ShareMgr : public Engine::Component {
public:
    static void Describe(Engine::TypeBuilder<ShareMgr>& type);

    /// Offers the image at `path` on the platforms of `list`; `cb` runs when a share succeeds.
    void Share(const std::string& path, Engine::Action cb, const std::vector<int>& list);
    /// Authorises on QQ or WeChat; `cb` receives a JSON object of "appid", "token" and "openid", "cancel" when the
    /// user cancels, or the empty string after a failure.
    void Authen(int platform, Engine::Delegate<void(std::string)> cb);
    /// Tells the package that the user has granted the privacy policy.
    static void submit();

protected:
    void Start() override;

private:
    IShareSdk& ssdk();
    void OnShareResult(int state, int platform, const IShareSdk::Data& result);
    void OnAuthorizeResult(int state, int platform, const IShareSdk::Data& result);

    std::unique_ptr<IShareSdk> m_ssdk;
    /// The handlers of the last share and the last authorisation.
    Engine::Action sharecb;
    Engine::Delegate<void(std::string)> authencb;
    /// The one whose package takes the consent.
    static inline Engine::Ref<ShareMgr> s_consent;
};
