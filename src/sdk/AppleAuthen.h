#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/base/Delegate.h"
#include "engine/world/Component.h"

/// What a login with Apple gives back: the identity token on success, the error's text otherwise.
struct AppleCredential {
    /// False for any credential other than an Apple id's, such as a saved password.
    bool isAppleId = false;
    /// The identity token's bytes; UTF-8 text.
    std::string identityToken;
};

/// What the shell asks of the Sign in with Apple package's manager. Its answers come only while the manager is
/// pumped, so on the main thread. The package runs only on Apple's systems; the player's stand-in says so in the log
/// and answers every login with a failure.
class IAppleSignIn {
public:
    using Success = Engine::Delegate<void(const AppleCredential&)>;
    using Failure = Engine::Delegate<void(const std::string&)>;

    virtual ~IAppleSignIn() = default;
    /// A login with the credential that the device already holds, with the package's default arguments.
    virtual void QuickLogin(Success success, Failure failure) = 0;
    /// The full login with an Apple id: no options, no nonce, no state.
    virtual void LoginWithAppleId(Success success, Failure failure) = 0;
    /// Hands over the answers that have arrived.
    virtual void Update() = 0;

    /// Makes each new manager; tests put a recording one in place, and null brings the stand-in back.
    static inline std::function<std::unique_ptr<IAppleSignIn>()> MakeManager;
};

/// Lua's login with Apple. Lua picks the object that carries it; each login enables the component, which pumps the
/// package until the result is handed to `onLoginCallback`. The token is never written to the log.
class AppleAuthen : public Engine::Component {
public:
    /// The result for Lua: the identity token, or null and the error.
    struct CallbackData {
        static void Describe(Engine::TypeBuilder<CallbackData>& type);

        std::optional<std::string> token;
        std::optional<std::string> error;
    };
    using LoginCallback = Engine::Delegate<void(CallbackData)>;

    static void Describe(Engine::TypeBuilder<AppleAuthen>& type);

    /// Adds the component to `go` the first time, then logs in.
    static void Login();
    void LoginToApple();
    void Initialize();
    void QuickLogin();
    void Update() override;

    static inline Engine::Ref<Engine::SceneObject> go;
    static inline Engine::Ref<AppleAuthen> instance;
    static inline LoginCallback onLoginCallback;

private:
    void OnCredential(const AppleCredential& credential);
    void OnQuickLoginFailed(const std::string& error);
    void OnLoginFailed(const std::string& error);
    void Finish(CallbackData data);

    /// Shared, so that Lua may make a new one from a handler that the old one is calling.
    std::shared_ptr<IAppleSignIn> m_manager;
};
