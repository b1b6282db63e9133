/*
 * Runs a login with Apple in two stages and reports one result to onLoginCallback. Login enables
 * the component and asks for the credential already on the device; if that fails, the full Apple
 * id login follows. Both stages end in OnCredential on success, and Finish disables the component
 * and hands over the token or the error. While enabled, Update pumps the manager, which delivers
 * its answers that way.
 */
#include "sdk/AppleAuthen.h"

#include "engine/base/Error.h"
#include "engine/base/Log.h"
#include "engine/base/Strings.h"
#include "engine/meta/TypeBuilder.h"
#include "engine/world/SceneObject.h"

namespace {

/// Sign in with Apple exists only on Apple's systems: every login fails, and says why.
class AbsentAppleSignIn final : public IAppleSignIn {
public:
    void QuickLogin(Success, Failure failure) override { Refuse(failure); }
    void LoginWithAppleId(Success, Failure failure) override { Refuse(failure); }
    void Update() override {}

private:
    static void Refuse(const Failure& failure) {
        Engine::Log::Warning("the Sign in with Apple package is absent: no login is made");
        failure("Sign in with Apple is not available on this device");
    }
};

/// The token's bytes read as UTF-8, with U+FFFD for each broken sequence.
std::string AsText(const std::string& bytes) {
    // Valid text is returned untouched; only broken text makes the trip through UTF-16, which puts
    // in the replacement characters.
    return Engine::IsValidUtf8(bytes) ? bytes : Engine::ToUtf8(Engine::ToUtf16(bytes));
}

}  // namespace

void AppleAuthen::CallbackData::Describe(Engine::TypeBuilder<CallbackData>& type) {
    type.Constructor<>().Field("token", &CallbackData::token).Field("error", &CallbackData::error);
}

void AppleAuthen::Describe(Engine::TypeBuilder<AppleAuthen>& type) {
    type.Static("Login", &Login)
        .Method("LoginToApple", &AppleAuthen::LoginToApple)
        .Method("Initialize", &AppleAuthen::Initialize)
        .Method("QuickLogin", &AppleAuthen::QuickLogin)
        .Method("Update", &AppleAuthen::Update)
        .StaticField("go", &go)
        .StaticField("onLoginCallback", &onLoginCallback)
        .StaticProperty("instance", [] { return instance.Get(); });
}

void AppleAuthen::Login() {
    if (!instance) {
        if (!go) throw Engine::Error("AppleAuthen.go must name the object that carries the login before Login");
        instance = go->AddComponent<AppleAuthen>();
    }
    // Has to come before LoginToApple: a manager may answer at once, and enabling after Finish
    // would leave the pump running with no login to wait for.
    instance->SetEnabled(true);
    instance->LoginToApple();
}

void AppleAuthen::LoginToApple() {
    if (!m_manager) Initialize();
    QuickLogin();
}

void AppleAuthen::Initialize() {
    m_manager = IAppleSignIn::MakeManager ? IAppleSignIn::MakeManager() : nullptr;
    if (!m_manager) m_manager = std::make_shared<AbsentAppleSignIn>();
}

void AppleAuthen::QuickLogin() {
    if (!m_manager) Initialize();
    Engine::Log::Info("Sign-in with Apple QuickLogin");
    // The local copy keeps the manager alive until its call returns, even if a handler calls
    // Initialize and replaces m_manager meanwhile.
    const std::shared_ptr<IAppleSignIn> manager = m_manager;
    manager->QuickLogin({this, &AppleAuthen::OnCredential}, {this, &AppleAuthen::OnQuickLoginFailed});
}

void AppleAuthen::Update() {
    const std::shared_ptr<IAppleSignIn> manager = m_manager;
    if (manager) manager->Update();
}

void AppleAuthen::OnQuickLoginFailed(const std::string&) {
    // The device holds no credential yet: ask for the Apple id.
    Engine::Log::Info("Sign-in with Apple DoLogin");
    const std::shared_ptr<IAppleSignIn> manager = m_manager;
    manager->LoginWithAppleId({this, &AppleAuthen::OnCredential}, {this, &AppleAuthen::OnLoginFailed});
}

void AppleAuthen::OnCredential(const AppleCredential& credential) {
    if (!credential.isAppleId) {
        Engine::Log::Info("Sign-in with Apple error. Message: appleIDCredential is null");
        Finish({.token = std::nullopt, .error = "Retrieving Apple Id Token failed."});
        return;
    }
    Engine::Log::Info("Sign-in with Apple succeeded");
    Finish({.token = AsText(credential.identityToken), .error = std::nullopt});
}

void AppleAuthen::OnLoginFailed(const std::string& error) {
    Engine::Log::Info("Sign-in with Apple error. Message: " + error);
    Finish({.token = std::nullopt, .error = error});
}

void AppleAuthen::Finish(CallbackData data) {
    // Disabled first, so that a login that Lua starts from its handler keeps the pump running.
    SetEnabled(false);
    // Copied so that the handler may assign a new onLoginCallback while it runs.
    const LoginCallback callback = onLoginCallback;
    callback(std::move(data));
}
