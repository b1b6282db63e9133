#pragma once

#include <memory>
#include <string>

#include "core/IService.h"
#include "engine/world/Component.h"

namespace XFramework::Service {

/// What the shell asks of the crash-report SDK. The SDK runs only inside the application; the player's stand-in
/// says so in the log and reports nothing.
class ICrashReports {
public:
    virtual ~ICrashReports() = default;
    virtual void Start(const std::string& appId) = 0;
    virtual void EnableExceptionHandler() = 0;
    virtual void SetUserId(const std::string& uid) = 0;

    /// The SDK in use; tests put a recording one in place.
    static ICrashReports& Current();
    static void Use(std::unique_ptr<ICrashReports> reports);
};

/// Starts crash reporting with the app id of the platform build, and names the player in the reports.
class BuglyService : public Engine::Component, public IService {
public:
    static void Describe(Engine::TypeBuilder<BuglyService>& type);

    /// Makes a service object "BuglyService" and starts the crash-report SDK with the Android app id. The ids come
    /// from the settings "BuglyAndroidAppID" and "BuglyAppleAppID" when there are any.
    static void Init();
    static void SetUid(const std::string& uid);
    std::string_view servicename() const override { return "BuglyService"; }

    static inline Engine::Ref<BuglyService> s_instance;
    // Scripts know the ids by these names, underscore and all.
    std::string _AndroidAppID = "e8f1a5c7d2";  // NOLINT(bugprone-reserved-identifier)
    std::string _AppleAppID = "9d4e7b1f0a";    // NOLINT(bugprone-reserved-identifier)
};

}  // namespace XFramework::Service
