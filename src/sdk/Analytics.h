#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Delegate.h"
#include "engine/meta/Value.h"

namespace SDKS {

/// What the shell asks of the analytics SDK. Properties travel as the text of one JSON object; `appId` picks the
/// SDK's instance, the empty string the default one. The SDK runs only inside the application; the player's stand-in
/// says so in the log and reports nothing.
class IAnalytics {
public:
    /// The events that the SDK can track by itself, as flags.
    enum AutoTrack { AppStart = 1, AppEnd = 2, AppCrash = 16, AppInstall = 32 };

    virtual ~IAnalytics() = default;
    virtual void Track(const std::string& eventName, const std::string& properties, const std::string& appId) = 0;
    virtual void UserSetOnce(const std::string& properties, const std::string& appId) = 0;
    virtual void UserSet(const std::string& properties, const std::string& appId) = 0;
    /// Adds to numeric user properties.
    virtual void UserAdd(const std::string& properties, const std::string& appId) = 0;
    /// Appends to list user properties.
    virtual void UserAppend(const std::string& properties, const std::string& appId) = 0;
    /// `provider` gives properties that the SDK adds to each event as it makes it.
    virtual void SetDynamicSuperProperties(std::function<std::string()> provider, const std::string& appId) = 0;
    virtual void EnableAutoTrack(int events, const std::string& properties, const std::string& appId) = 0;

    /// The SDK in use; tests put a recording one in place, and null brings the stand-in back.
    static IAnalytics& Current();
    static void Use(std::unique_ptr<IAnalytics> analytics);
};

/// A device record that Lua fills and reads.
struct IPhoneInfo {
    static void Describe(Engine::TypeBuilder<IPhoneInfo>& type);

    std::string device_id;
    std::string os;
    std::string os_version;
    std::string system_language;
    std::string device_model;
    std::string network_type;
};

/// The game's reports on top of the analytics SDK: owned rooms, items and tenants sent as user properties, resource
/// changes sent in batches, demolished rooms, user properties by kind, and two properties added to every event.
/// Everything is Lua's; the pending lists live for the process.
class Analytics {
public:
    /// One pending entry, as the JSON object that Lua added.
    using Entry = std::map<std::string, Engine::Value>;

    static void Describe(Engine::TypeBuilder<Analytics>& type);

    static void TrackEvent(const std::string& eventName, const std::string& appId);

    // Each takes the text of a JSON object; anything else is an error, and nothing is added.
    static void UserRoomAdd(const std::string& jsonStr);
    static void UserPropAdd(const std::string& jsonStr);
    static void UserTenantsAdd(const std::string& jsonStr);
    static void UserResourcesGetAdd(const std::string& jsonStr);
    static void UserResourcesConAdd(const std::string& jsonStr);

    /// Each sets one user property to its whole list, then empties the list.
    static void UserRoomSend(const std::string& appId);
    static void UserPropSend(const std::string& appId);
    static void UserTenantsSend(const std::string& appId);
    /// Sends each list of resource changes that has reached `ChangeNm` entries, or any that is not empty when
    /// `isSend`, as one event, and empties what it sent.
    static void UserResourcesSend(const std::string& appId, bool isSend);
    /// `iStr` is the room's installation levels as a JSON object, or shorter than 4 characters for none.
    static void SendDismantleRoom(const std::string& dStr, const std::string& iStr, const std::string& appid);
    /// `type` is "user_setOnce", "user_set", "user_add" or "user_append".
    static void UserSend(const std::string& type, const std::string& jsonStr, const std::string& appId);
    /// Adds "wom" and "ingame_time", as they are when each event is made, to every event of the default instance.
    static void AddPublicAttribute();
    /// Lets the default instance track app start, app end, crashes and installs by itself.
    static void SetEnableAutoTrackAll();

    static inline IPhoneInfo iphoneInfo;
    static inline std::vector<Entry> UserRoomArry, UserPropArry, UserTenantsArry;
    static inline std::vector<Entry> UserResourcesGetArry, UserResourcesConArry;
    static inline int ChangeNm = 3;
    static inline int public_praise = 0;
    static inline int public_gametime = 0;
    /// Lua's own: the shell never calls it.
    static inline Engine::Action onPublicPraise;
};

}  // namespace SDKS
