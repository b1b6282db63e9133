#include "sdk/BuglyService.h"

#include <algorithm>

#include "core/Settings.h"
#include "engine/base/Error.h"
#include "engine/base/Log.h"
#include "engine/meta/TypeBuilder.h"
#include "engine/world/SceneObject.h"

namespace XFramework::Service {

namespace {

// Only Start warns, so one Init leaves one line in the log and later calls stay silent.
class AbsentCrashReports final : public ICrashReports {
public:
    void Start(const std::string&) override {
        Engine::Log::Warning("the crash-report SDK is absent: nothing is reported");
    }
    void EnableExceptionHandler() override {}
    void SetUserId(const std::string&) override {}
};

std::unique_ptr<ICrashReports>& Reports() {
    static std::unique_ptr<ICrashReports> reports = std::make_unique<AbsentCrashReports>();
    return reports;
}

/// An app id is ten lowercase hexadecimal digits.
void CheckAppId(const std::string& key, const std::string& id) {
    // The length is fixed and capitals are refused: "00ff00ff00" passes, while "00FF00FF00" and
    // the nine digits "00ff00ff0" throw.
    const bool valid = id.size() == 10 && std::all_of(id.begin(), id.end(), [](char c) {
                           return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
                       });
    if (!valid) throw Engine::Error("the crash-report app id {} must be ten lowercase hexadecimal digits: {}", key, id);
}

std::string Setting(const std::string& key, const std::string& defaultValue) {
    // Without a Settings instance the default is used. The default goes through the same check as
    // a configured id.
    const std::string id = Settings::instance() ? Settings::GetString(key, defaultValue) : defaultValue;
    CheckAppId(key, id);
    return id;
}

}  // namespace

ICrashReports& ICrashReports::Current() { return *Reports(); }

void ICrashReports::Use(std::unique_ptr<ICrashReports> reports) {
    Reports() = reports ? std::move(reports) : std::make_unique<AbsentCrashReports>();
}

void BuglyService::Describe(Engine::TypeBuilder<BuglyService>& type) {
    type.Static("Init", &Init)
        .Static("SetUid", &SetUid)
        .Property("servicename", [](BuglyService& self) { return std::string(self.servicename()); })
        .Field("_AndroidAppID", &BuglyService::_AndroidAppID)
        .Field("_AppleAppID", &BuglyService::_AppleAppID)
        .StaticProperty("Instance", [] { return s_instance.Get(); });
}

void BuglyService::Init() {
    // A local object that joins no scene, made only to read the default ids from the member
    // initialisers.
    const BuglyService defaults;
    // Read before anything is made, so that a bad setting leaves nothing half started.
    const std::string androidId = Setting("BuglyAndroidAppID", defaults._AndroidAppID);
    const std::string appleId = Setting("BuglyAppleAppID", defaults._AppleAppID);
    Engine::SceneObject& object = Engine::SceneObject::Create("BuglyService");
    object.KeepAcrossScenes();
    BuglyService& service = object.AddComponent<BuglyService>();
    service._AndroidAppID = androidId;
    service._AppleAppID = appleId;
    s_instance = service;
    // Only the Android id reaches the SDK. The Apple id is kept on the component for scripts, yet
    // a malformed one has already stopped Init above.
    ICrashReports::Current().Start(service._AndroidAppID);
    ICrashReports::Current().EnableExceptionHandler();
}

void BuglyService::SetUid(const std::string& uid) { ICrashReports::Current().SetUserId(uid); }

}  // namespace XFramework::Service
