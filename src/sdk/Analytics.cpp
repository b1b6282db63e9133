#include "sdk/Analytics.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/assets/SavedObjects.h"
#include "engine/base/Error.h"
#include "engine/base/Log.h"
#include "engine/base/Strings.h"
#include "engine/meta/TypeBuilder.h"

namespace SDKS {

namespace {

using Json = nlohmann::json;
using Entries = std::vector<Analytics::Entry>;

class AbsentAnalytics final : public IAnalytics {
public:
    void Track(const std::string&, const std::string&, const std::string&) override { Absent(); }
    void UserSetOnce(const std::string&, const std::string&) override { Absent(); }
    void UserSet(const std::string&, const std::string&) override { Absent(); }
    void UserAdd(const std::string&, const std::string&) override { Absent(); }
    void UserAppend(const std::string&, const std::string&) override { Absent(); }
    void SetDynamicSuperProperties(std::function<std::string()>, const std::string&) override { Absent(); }
    void EnableAutoTrack(int, const std::string&, const std::string&) override { Absent(); }

private:
    // Once is enough to tell a reader of the log why no report leaves.
    void Absent() {
        if (m_told) return;
        m_told = true;
        Engine::Log::Warning("the analytics SDK is absent: nothing is reported");
    }
    bool m_told = false;
};

// The static is local, so it is built on first use and does not depend on the order in which other
// files' statics are initialised.
std::unique_ptr<IAnalytics>& TheAnalytics() {
    static std::unique_ptr<IAnalytics> analytics = std::make_unique<AbsentAnalytics>();
    return analytics;
}

// The flags are separate bits, so they combine without overlap: 1 | 2 | 16 | 32 = 51.
constexpr int AllAutoTrack = IAnalytics::AppStart | IAnalytics::AppEnd | IAnalytics::AppCrash | IAnalytics::AppInstall;

// Declared ahead because TableToJson and ToJson call each other. The default depth may stand only
// here, not at the definition as well.
Json ToJson(const Engine::Value& value, int depth = 0);

/// A table whose keys are 1..n in order is an array; any other, the empty one too, is an object.
Json TableToJson(const Engine::Value::Map& entries, int depth) {
    bool isArray = !entries.empty();
    // Stops at the first key out of place. Keys 1, 2, 3 give an array; keys 1, 3 fail at i = 1,
    // where 2 is needed, and the whole table becomes an object. The order of the entries counts
    // too: 2, 1 is an object.
    for (size_t i = 0; isArray && i < entries.size(); ++i) {
        const Engine::Value& key = entries[i].first;
        isArray = key.kind() == Engine::Value::Kind::Integer && key.integer() == static_cast<int64_t>(i + 1);
    }
    Json result = isArray ? Json::array() : Json::object();
    // JSON member names are strings, so other keys are written as their text. If two keys give the
    // same text, the later entry replaces the earlier one.
    for (const auto& [key, item] : entries) {
        if (isArray)
            result.push_back(ToJson(item, depth + 1));
        else
            result[key.kind() == Engine::Value::Kind::String ? key.string() : key.ToString()] = ToJson(item, depth + 1);
    }
    return result;
}

// Each nested list or table adds one to the depth: 1000 still passes, 1001 throws. The limit also
// ends the recursion on a table that contains itself.
Json ToJson(const Engine::Value& value, int depth) {
    // As deep as a document that the reader of JSON accepts.
    if (depth > 1000) throw Engine::Error("an analytics property nests too deeply");
    using Kind = Engine::Value::Kind;
    switch (value.kind()) {
        case Kind::Nil: return nullptr;
        case Kind::Bool: return value.flag();
        case Kind::Integer: return value.integer();
        case Kind::Number:
            // JSON has no form for these numbers, and the library would write null in their place
            // without a word.
            if (!std::isfinite(value.number())) throw Engine::Error("an analytics property cannot be NaN or infinite");
            return value.number();
        case Kind::String: return value.string();
        case Kind::List: {
            Json items = Json::array();
            for (const Engine::Value& item : value.Items()) items.push_back(ToJson(item, depth + 1));
            return items;
        }
        case Kind::Map:
        case Kind::Collection: return TableToJson(value.Entries(), depth);
        default: throw Engine::Error("an analytics property cannot be a {}", value.KindName());
    }
}

// The values of an entry start again at depth 0, so the nesting limit applies to each value
// separately.
Json ToJson(const Analytics::Entry& entry) {
    Json object = Json::object();
    for (const auto& [key, value] : entry) object[key] = ToJson(value);
    return object;
}

Json ToJson(const Entries& entries) {
    Json items = Json::array();
    for (const Analytics::Entry& entry : entries) items.push_back(ToJson(entry));
    return items;
}

/// Broken UTF-8 from Lua becomes U+FFFD rather than an error.
std::string Text(const Json& json) { return json.dump(-1, ' ', false, Json::error_handler_t::replace); }

/// Reads the text of one JSON object; `operation` names the caller in an error.
Analytics::Entry ReadEntry(const std::string& jsonStr, std::string_view operation) {
    const Engine::Value value = Engine::ReadJson(jsonStr, operation);
    // Valid JSON of another kind, such as a bare number, is refused here, since an entry needs
    // named members.
    if (value.kind() != Engine::Value::Kind::Map)
        throw Engine::Error("{}: a JSON object is expected, not {}", operation, jsonStr);
    return Engine::FromValue<Analytics::Entry>(value);
}

// The text is logged before it is parsed, so a refused one can still be found in the log.
// ReadEntry throws before push_back, which leaves the list as it was.
void Add(Entries& list, std::string_view operation, std::string_view key, const std::string& jsonStr) {
    Engine::Log::Info("Analytics ===>{} {} {}", operation, key, jsonStr);
    list.push_back(ReadEntry(jsonStr, operation));
}

/// Sets the user property `key` to the whole list, then empties it; a list that cannot be sent stays.
void SendList(Entries& list, std::string_view operation, const std::string& key, const std::string& appId) {
    Engine::Log::Info("Analytics ===>{} {}", operation, key);
    // The inner braces form a name and value pair, which the JSON library reads as an object: one
    // entry {"id":7} under "owned_rooms" becomes {"owned_rooms":[{"id":7}]}. An empty list is sent
    // too, as [], and so sets the property to an empty array. The list is cleared only afterwards,
    // so an exception keeps its entries for another attempt.
    IAnalytics::Current().UserSet(Text(Json{{key, ToJson(list)}}), appId);
    list.clear();
}

void SendResources(Entries& list, bool isSend, const std::string& appId) {
    // With ChangeNm at 3, two entries wait and three go out; with isSend even one goes, but an
    // empty list makes no event. The size is cast to int because ChangeNm is signed: in an
    // unsigned comparison a negative limit would turn into a huge one and hold the list back.
    if (list.empty() || (static_cast<int>(list.size()) < Analytics::ChangeNm && !isSend)) return;
    // The event carries the whole list, even when it has grown past ChangeNm.
    IAnalytics::Current().Track("resources_change", Text(Json{{"resources_change_array", ToJson(list)}}), appId);
    list.clear();
}

size_t CharacterCount(std::string_view text) {
    size_t count = 0;
    // NextCharacter moves the position while the loop header counts, so a character of several
    // bytes counts once.
    for (size_t position = 0; position < text.size(); ++count) Engine::NextCharacter(text, position);
    return count;
}

}  // namespace

// The reference is good only until the next Use, which destroys the object behind it. Fetch it
// anew for each report instead of storing it.
IAnalytics& IAnalytics::Current() { return *TheAnalytics(); }

void IAnalytics::Use(std::unique_ptr<IAnalytics> analytics) {
    TheAnalytics() = analytics ? std::move(analytics) : std::make_unique<AbsentAnalytics>();
}

void IPhoneInfo::Describe(Engine::TypeBuilder<IPhoneInfo>& type) {
    type.Constructor<>()
        .Saved("device_id", &IPhoneInfo::device_id)
        .Saved("os", &IPhoneInfo::os)
        .Saved("os_version", &IPhoneInfo::os_version)
        .Saved("system_language", &IPhoneInfo::system_language)
        .Saved("device_model", &IPhoneInfo::device_model)
        .Saved("network_type", &IPhoneInfo::network_type);
}

void Analytics::Describe(Engine::TypeBuilder<Analytics>& type) {
    type.Static("TrackEvent", &TrackEvent)
        .Static("UserRoomAdd", &UserRoomAdd)
        .Static("UserPropAdd", &UserPropAdd)
        .Static("UserTenantsAdd", &UserTenantsAdd)
        .Static("UserResourcesGetAdd", &UserResourcesGetAdd)
        .Static("UserResourcesConAdd", &UserResourcesConAdd)
        .Static("UserRoomSend", &UserRoomSend)
        .Static("UserPropSend", &UserPropSend)
        .Static("UserTenantsSend", &UserTenantsSend)
        .Static("UserResourcesSend", &UserResourcesSend)
        .Static("SendDismantleRoom", &SendDismantleRoom)
        .Static("UserSend", &UserSend)
        .Static("AddPublicAttribute", &AddPublicAttribute)
        .Static("SetEnableAutoTrackAll", &SetEnableAutoTrackAll)
        .StaticField("iphoneInfo", &iphoneInfo)
        .StaticField("UserRoomArry", &UserRoomArry)
        .StaticField("UserPropArry", &UserPropArry)
        .StaticField("UserTenantsArry", &UserTenantsArry)
        .StaticField("UserResourcesGetArry", &UserResourcesGetArry)
        .StaticField("UserResourcesConArry", &UserResourcesConArry)
        .StaticField("ChangeNm", &ChangeNm)
        .StaticField("public_praise", &public_praise)
        .StaticField("public_gametime", &public_gametime)
        .StaticField("onPublicPraise", &onPublicPraise);
}

void Analytics::TrackEvent(const std::string& eventName, const std::string& appId) {
    // Properties have to be the text of an object, so an event without any sends "{}" and not an
    // empty string.
    IAnalytics::Current().Track(eventName, "{}", appId);
}

void Analytics::UserRoomAdd(const std::string& jsonStr) { Add(UserRoomArry, "UserRoomAdd", "owned_rooms", jsonStr); }
void Analytics::UserPropAdd(const std::string& jsonStr) { Add(UserPropArry, "UserPropAdd", "owned_items", jsonStr); }
void Analytics::UserTenantsAdd(const std::string& jsonStr) {
    Add(UserTenantsArry, "UserTenantsAdd", "owned_tenants", jsonStr);
}
// Gains and uses are kept in two lists but share one log key and one event name, so only the
// content of an entry can tell them apart in a report.
void Analytics::UserResourcesGetAdd(const std::string& jsonStr) {
    Add(UserResourcesGetArry, "UserResourcesGetAdd", "resources_change_array", jsonStr);
}
void Analytics::UserResourcesConAdd(const std::string& jsonStr) {
    Add(UserResourcesConArry, "UserResourcesConAdd", "resources_change_array", jsonStr);
}

void Analytics::UserRoomSend(const std::string& appId) { SendList(UserRoomArry, "UserRoomSend", "owned_rooms", appId); }
void Analytics::UserPropSend(const std::string& appId) { SendList(UserPropArry, "UserPropSend", "owned_items", appId); }
void Analytics::UserTenantsSend(const std::string& appId) {
    SendList(UserTenantsArry, "UserTenantsSend", "owned_tenants", appId);
}

void Analytics::UserResourcesSend(const std::string& appId, bool isSend) {
    Engine::Log::Info("Analytics ===>UserResourcesSend gained={} consumed={}", UserResourcesGetArry.size(),
                      UserResourcesConArry.size());
    // Each list is measured against the limit by itself: with ChangeNm at 3, three gains and one
    // use send only the gains unless isSend is set. If the first call throws, the second list is
    // not tried and both stay pending.
    SendResources(UserResourcesGetArry, isSend, appId);
    SendResources(UserResourcesConArry, isSend, appId);
}

void Analytics::SendDismantleRoom(const std::string& dStr, const std::string& iStr, const std::string& appid) {
    Engine::Log::Info("Analytics ===>SendDismantleRoom " + iStr);
    // Both texts are parsed before Track, so a bad one throws and no event leaves. The levels are
    // written into the room entry last and replace a member "installation_levels" that dStr may
    // already hold.
    Entry room = ReadEntry(dStr, "SendDismantleRoom");
    // A shorter text, such as "{}" or "[]", holds no levels.
    if (CharacterCount(iStr) >= 4) room["installation_levels"] = Engine::ToValue(ReadEntry(iStr, "SendDismantleRoom"));
    IAnalytics::Current().Track("demolish_room", Text(ToJson(room)), appid);
}

void Analytics::UserSend(const std::string& type, const std::string& jsonStr, const std::string& appId) {
    // The text is parsed before the type is looked at, so malformed JSON throws even for an
    // unknown type, while good JSON with an unknown type is only logged. The SDK gets the
    // rewritten text, not the caller's own.
    const std::string properties = Text(ToJson(ReadEntry(jsonStr, "UserSend")));
    IAnalytics& analytics = IAnalytics::Current();
    if (type == "user_setOnce")
        analytics.UserSetOnce(properties, appId);
    else if (type == "user_set")
        analytics.UserSet(properties, appId);
    else if (type == "user_add")
        analytics.UserAdd(properties, appId);
    else if (type == "user_append")
        analytics.UserAppend(properties, appId);
    else
        Engine::Log::Info("SDKPlatform  调用==>" + type + "  没有找到该类型上报");
}

void Analytics::AddPublicAttribute() {
    // The lambda captures nothing and reads the two static counters each time it is called, so
    // later changes show up without registering again. With public_praise 5 and public_gametime
    // 120 it returns {"ingame_time":120,"wom":5}; the library sorts the names.
    IAnalytics::Current().SetDynamicSuperProperties(
        [] {
            return Text(Json{{"wom", public_praise}, {"ingame_time", public_gametime}});
        },
        "");
}

void Analytics::SetEnableAutoTrackAll() { IAnalytics::Current().EnableAutoTrack(AllAutoTrack, "{}", ""); }

}  // namespace SDKS
