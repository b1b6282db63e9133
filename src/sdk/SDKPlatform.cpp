/*
 * Carries commands from scripts to the Java host and ties the host's answers to the delegates that
 * receive them. A command enters as JSON text, is parsed into a `MayJson` and goes out through the
 * shared `brMgr`, while answers come back by way of the table in `Answers`. `Init` must run first,
 * since it makes the object that the host addresses and looks up the host class. Restarting takes
 * another way: it talks to the Android classes directly and ends by killing the process.
 */
#include "sdk/SDKPlatform.h"

#include <array>
#include <nlohmann/json.hpp>

#include "engine/base/Application.h"
#include "engine/base/Error.h"
#include "engine/base/Log.h"
#include "engine/meta/TypeBuilder.h"
#include "engine/world/SceneObject.h"

namespace SDKS {

namespace {

// Each row ties the name of an incoming message to a delegate's script name, the delegate itself
// and a log text. The names differ in spelling from row to row, for instance
// "onCallback_getIPhoneInfo" goes to "onIPhoneInfo", so neither can be derived from the other.
const std::array<BridgeAnswer, 11>& Answers() {
    using P = SDKPlatform;
    // The size is part of the type: a further row needs a larger number or the code does not
    // compile, and a number that is too large leaves empty rows at the end. Being static, the
    // table outlives every call that borrows it.
    static const std::array<BridgeAnswer, 11> answers{{
        {"onCallback_onAuthorize", "onAuthorize", &P::onAuthorize, "SDKPlatform ===>onCallback_onAuthorize"},
        {"onCallback_GetChannel", "onGetChannel", &P::onGetChannel, "SDKPlatform ===>onGetChannel"},
        {"onCallback_CustomAntiAddiction", "onCustomAntiAddiction", &P::onCustomAntiAddiction,
         "SDKPlatform ===>onJava_customAntiAddiction"},
        {"onCallback_TapTapLogin", "onTapTapLogin", &P::onTapTapLogin, "SDKPlatform ===>onTapTapLogin"},
        {"onCallback_getIPhoneInfo", "onIPhoneInfo", &P::onIPhoneInfo, "SDKPlatform ===>onIPhoneInfo"},
        {"onCallback_agreToggle", "onAgreToggle", &P::onAgreToggle, "SDKPlatform ===>onCallback_agreToggle"},
        {"onCallback_jurisdiction", "onJurisdiction", &P::onJurisdiction, "SDKPlatform ===>onCallback_jurisdiction"},
        {"onCallback_RewardVideo", "onRewardVideo", &P::onRewardVideo, "SDKPlatform ===>onCallback_RewardVideo"},
        {"onCallback_onGetTAIPhoneInfoCallback", "onGetTAIPhoneInfoCallback", &P::onGetTAIPhoneInfoCallback,
         "SDKPlatform ===>onCallback_onGetTAIPhoneInfoCallback"},
        {"onCallback_onBackCallback", "onBackCallback", &P::onBackCallback,
         "SDKPlatform ===>onCallback_onBackCallback"},
        {"onCallback_getSensitive", "onGetSensitive", &P::onGetSensitive, "SDKPlatform ===>onCallback_getSensitive",
         "SDKPlatform ===>onCallback_getSensitive -- onGetSensitive != null"},
    }};
    return answers;
}

// A static inside a function is built on first use, so no start-up order between source files
// matters.
Engine::Ref<SDKPlatform>& TheInstance() {
    static Engine::Ref<SDKPlatform> instance;
    return instance;
}

// The Java objects below are held only for the call that asks for them: they are released on the way out, also when a
// step throws.

std::shared_ptr<Engine::JavaObject> CurrentActivity() {
    const std::shared_ptr<Engine::JavaClass> player = Engine::JavaClass::Find("xframework.Player");
    if (!player) throw Engine::Error("there is no Java player class to restart through");
    std::shared_ptr<Engine::JavaObject> activity = player->GetStaticObject("currentActivity");
    if (!activity) throw Engine::Error("there is no current activity to restart");
    return activity;
}

/// What starts the application afresh, in a new task that clears the old one.
std::shared_ptr<Engine::JavaObject> LaunchIntent(Engine::JavaObject& activity) {
    const std::shared_ptr<Engine::JavaObject> packages = activity.CallObject("getPackageManager");
    if (!packages) throw Engine::Error("the activity has no package manager");
    const Engine::JavaValue identifier = Engine::Application::identifier;
    // The argument is passed as a span of one value, so `identifier` has to stay alive as a named
    // local until the call returns.
    std::shared_ptr<Engine::JavaObject> intent = packages->CallObject("getLaunchIntentForPackage", {&identifier, 1});
    if (!intent) throw Engine::Error("the application has no launch intent");
    // The explicit `int32_t` makes this a Java int, which is the parameter type of
    // `Intent.setFlags`.
    const Engine::JavaValue flags = int32_t{268468224};
    intent->CallObject("setFlags", {&flags, 1});
    return intent;
}

// Android lets a process kill itself by its own id. Nothing placed after a successful call can be
// relied on to run.
void KillOwnProcess() {
    const std::shared_ptr<Engine::JavaClass> process = Engine::JavaClass::Find("android.os.Process");
    if (!process) throw Engine::Error("Java has no class android.os.Process");
    const Engine::JavaValue pid = process->CallStaticInt("myPid");
    process->CallStatic("killProcess", {&pid, 1});
}

}  // namespace

void MayJson::Describe(Engine::TypeBuilder<MayJson>& type) {
    type.Constructor<>().Field("type", &MayJson::type).Field("data", &MayJson::data).Static("Parse", &Parse);
}

// With exceptions switched off, malformed text yields a discarded value, which is not an object,
// so it ends in the same error as an array or a bare number. For example,
// {"type":"exit","data":null} gives the type "exit" and no data, while "data":"" gives data that
// is present but empty.
MayJson MayJson::Parse(const std::string& json) {
    const nlohmann::json parsed = nlohmann::json::parse(json, nullptr, false);
    if (!parsed.is_object()) throw Engine::Error("a bridge command must be a JSON object: {}", json);
    MayJson command;
    // Absent and null members both count as missing. A value of another kind is refused rather
    // than converted: {"type":5} throws.
    const auto text = [&](const char* name) -> std::optional<std::string> {
        const auto member = parsed.find(name);
        if (member == parsed.end() || member->is_null()) return std::nullopt;
        if (!member->is_string()) throw Engine::Error("the member \"{}\" of a bridge command must be a string", name);
        return member->get<std::string>();
    };
    // A missing type becomes the empty string, but missing data stays absent, because the bridge
    // distinguishes a call without an argument from one with an empty argument.
    command.type = text("type").value_or("");
    command.data = text("data");
    return command;
}

void SDKPlatform::Describe(Engine::TypeBuilder<SDKPlatform>& type) {
    type.Static("Init", &Init)
        .Static("Quit", &Quit)
        .Static("callBridgeMgr", &callBridgeMgr)
        .Static("RestartAndroid", &RestartAndroid)
        .StaticProperty("instance", &instance)
        .StaticProperty("BridgeClassStr", [] { return std::string(BridgeClassStr); });
    // These two add the members that do not belong to this function's own list: the host class
    // under the name "brMgr", and the answers from the table. A new answer therefore needs a row
    // in `Answers` and a delegate in the class, and no line here.
    HostClass::Describe(type, "brMgr", brMgr);
    BridgeAnswer::Describe(type, Answers());
}

// The object's name is the address to which the host sends its answers, so it must stay as it is.
// Keeping the object across scenes lets an answer arrive after the scene that asked has gone.
void SDKPlatform::Init() {
    Engine::SceneObject& object = Engine::SceneObject::Create("SDKPlatform");
    object.KeepAcrossScenes();
    TheInstance() = object.AddComponent<SDKPlatform>();
    brMgr.Init();
}

SDKPlatform* SDKPlatform::instance() { return TheInstance().Get(); }

// Parsing comes first and may throw, so a malformed command never gets as far as the host.
void SDKPlatform::callBridgeMgr(const std::string& info) {
    const MayJson command = MayJson::Parse(info);
    brMgr.Command({"SDKPlatform ===>callCommonMgr", "SDKPlatform ===>json.type==", "SDKPlatform ===>json.data=="},
                  command.type, command.data);
}

void SDKPlatform::Quit() { brMgr.Call("exit", std::nullopt); }

void SDKPlatform::RestartAndroid() {
    // The editor branch returns before any Java class is looked up.
    if (Engine::Application::isEditor()) {
        Engine::Application::Quit();
        return;
    }
    // Both the activity and the intent are obtained before anything is closed, so a failed lookup
    // throws while the application is still running.
    const std::shared_ptr<Engine::JavaObject> activity = CurrentActivity();
    const Engine::JavaValue intent = LaunchIntent(*activity);
    // The order matters: the new start is requested while this activity still exists, then the
    // activity is finished, and the process dies last because no later step could run.
    activity->Call("startActivity", {&intent, 1});
    activity->Call("finish");
    KillOwnProcess();
}

}  // namespace SDKS
