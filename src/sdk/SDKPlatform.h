#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/base/Delegate.h"
#include "engine/world/Component.h"
#include "sdk/JavaBridge.h"

namespace SDKS {

/// A command for the host: the name of a static method of the host bridge class, and its one string argument, or
/// none when `data` is absent.
struct MayJson {
    static void Describe(Engine::TypeBuilder<MayJson>& type);
    /// Reads the members "type" and "data" of a JSON object; other members are ignored. Anything but an object throws.
    static MayJson Parse(const std::string& json);

    std::string type;
    std::optional<std::string> data;
};

/// The general platform bridge: JSON commands from Lua to the host bridge class, quitting and restarting through the
/// host, and the host's answers, which arrive as messages to the object "SDKPlatform" and go on to the delegates that
/// Lua sets.
class SDKPlatform : public Engine::Component {
public:
    using Callback = BridgeCallback;

    static void Describe(Engine::TypeBuilder<SDKPlatform>& type);

    static constexpr const char* BridgeClassStr = "com.RaVezedara.BridgeMgr";
    static inline HostClass brMgr{BridgeClassStr};

    /// Makes the bridge object "SDKPlatform", kept across scenes, and looks up the host bridge class. Once, at start.
    static void Init();
    static SDKPlatform* instance();

    /// Calls the host bridge class's static method named by the command's "type", with its "data" if it has one.
    static void callBridgeMgr(const std::string& info);
    /// Asks the host to end the application.
    static void Quit();
    /// Starts the application's launch activity anew and ends this process; in the editor it only quits.
    static void RestartAndroid();

    /// The host's answers arrive as the methods `onCallback_…`, each of which hands its string unchanged to one of
    /// these; what they carry is never logged.
    static inline Callback onAuthorize, onGetChannel, onCustomAntiAddiction, onTapTapLogin, onIPhoneInfo, onAgreToggle,
        onJurisdiction, onRewardVideo, onGetTAIPhoneInfoCallback, onBackCallback, onGetSensitive;
};

}  // namespace SDKS
