#include <fmt/format.h>

#include <functional>
#include <string>
#include <vector>

#include "sdk/Analytics.h"
#include "support/LuaTest.h"

namespace {

using testing::ElementsAre;

/// Writes each report down as "kind [app] properties".
struct AnalyticsCalls : SDKS::IAnalytics {
    std::vector<std::string>* calls;
    // Kept and not called on arrival, so a test can change the properties first and then ask for
    // them.
    std::function<std::string()> provider;

    explicit AnalyticsCalls(std::vector<std::string>* calls) : calls(calls) {}

    void Track(const std::string& name, const std::string& p, const std::string& app) override {
        calls->push_back(fmt::format("track {} [{}] {}", name, app, p));
    }
    void UserSetOnce(const std::string& p, const std::string& app) override { Add("set once", p, app); }
    void UserSet(const std::string& p, const std::string& app) override { Add("set", p, app); }
    void UserAdd(const std::string& p, const std::string& app) override { Add("add", p, app); }
    void UserAppend(const std::string& p, const std::string& app) override { Add("append", p, app); }
    void SetDynamicSuperProperties(std::function<std::string()> p, const std::string& app) override {
        provider = std::move(p);
        calls->push_back(fmt::format("dynamic [{}]", app));
    }
    void EnableAutoTrack(int events, const std::string& p, const std::string& app) override {
        calls->push_back(fmt::format("auto {} [{}] {}", events, app, p));
    }

private:
    // The four user reports differ only in the word at the front, so a report sent by the wrong
    // method shows up as a wrong first word.
    void Add(const char* kind, const std::string& p, const std::string& app) {
        calls->push_back(fmt::format("{} [{}] {}", kind, app, p));
    }
};

class AnalyticsTest : public Testing::LuaTest {
protected:
    AnalyticsTest() {
        auto sdk = std::make_unique<AnalyticsCalls>(&calls);
        // Taken before the move below, after which the double belongs to the analytics layer; the
        // test needs it to reach `provider`.
        analytics = sdk.get();
        SDKS::IAnalytics::Use(std::move(sdk));
        Run("A = SDKS.Analytics");
    }

    std::vector<std::string> calls;
    AnalyticsCalls* analytics;
};

TEST_F(AnalyticsTest, OwnedThingsAreSentWholeAsOneUserPropertyAndBadTextAddsNothing) {
    // The two texts that fail leave the list at two entries. The id 9007199254740993 is 2^53 + 1,
    // which a double cannot hold, so it must pass through as an integer to come out digit for
    // digit. Sending empties the list, and sending again is not skipped: the second tenants report
    // carries an empty array.
    Run(R"(
        A.UserRoomAdd('{"id":1,"lv":2}')
        A.UserRoomAdd('{"id":9007199254740993,"name":"中文"}')
        fails("UserRoomAdd", A.UserRoomAdd, "not json")
        fails("a JSON object is expected", A.UserRoomAdd, "[1]")
        same(#A.UserRoomArry, 2)
        same(A.UserRoomArry[2].name, "中文")
        A.UserRoomSend("app-1")
        same(#A.UserRoomArry, 0)
        A.UserPropAdd('{"item":"chair"}')
        A.UserPropSend("")
        A.UserTenantsAdd('{"t":1.5}')
        A.UserTenantsSend("")
        A.UserTenantsSend("")
    )");
    EXPECT_THAT(calls,
                ElementsAre(R"(set [app-1] {"owned_rooms":[{"id":1,"lv":2},{"id":9007199254740993,"name":"中文"}]})",
                            R"(set [] {"owned_items":[{"item":"chair"}]})", R"(set [] {"owned_tenants":[{"t":1.5}]})",
                            R"(set [] {"owned_tenants":[]})"));
    // Adding logs the property name and the JSON text, so the first line belongs to the first
    // room.
    const auto lines = Testing::TakeLog(Engine::LogType::Log);
    EXPECT_EQ(lines[0], R"(Analytics ===>UserRoomAdd owned_rooms {"id":1,"lv":2})");
    EXPECT_THAT(lines, testing::Contains("Analytics ===>UserRoomSend owned_rooms"));
}

TEST_F(AnalyticsTest, ResourceChangesGoOutInBatchesOfChangeNmOrWhenForced) {
    // With ChangeNm at 3, two gains stay pending. The third gain sends all three, while the one
    // consumption stays behind: each list is measured by itself, as a total of 3 + 1 would have
    // sent both. Forcing sends the short list, and forcing again with both lists empty sends
    // nothing. With ChangeNm at 1 a single entry goes out unforced.
    Run(R"(
        A.UserResourcesGetAdd('{"gold":1}')
        A.UserResourcesGetAdd('{"gold":2}')
        A.UserResourcesSend("app", false)
        same(#A.UserResourcesGetArry, 2)
        A.UserResourcesGetAdd('{"gold":3}')
        A.UserResourcesConAdd('{"wood":1}')
        A.UserResourcesSend("app", false)
        same({ #A.UserResourcesGetArry, #A.UserResourcesConArry }, { 0, 1 })
        A.UserResourcesSend("app", true)
        A.UserResourcesSend("app", true)
        A.ChangeNm = 1
        A.UserResourcesConAdd('{"wood":2}')
        A.UserResourcesSend("", false)
    )");
    EXPECT_THAT(
        calls,
        ElementsAre(R"(track resources_change [app] {"resources_change_array":[{"gold":1},{"gold":2},{"gold":3}]})",
                    R"(track resources_change [app] {"resources_change_array":[{"wood":1}]})",
                    R"(track resources_change [] {"resources_change_array":[{"wood":2}]})"));
    // The first unforced send writes this line even though it reports nothing, which makes
    // held-back changes visible in the log.
    EXPECT_THAT(Testing::TakeLog(Engine::LogType::Log),
                testing::Contains("Analytics ===>UserResourcesSend gained=2 consumed=0"));
}

TEST_F(AnalyticsTest, ADemolishedRoomCarriesItsLevelsOnlyWhenThereAreAny) {
    // An empty levels object leaves the key out altogether, and a filled one is nested under
    // installation_levels. Keys come out in alphabetical order, so it stands before "room" in the
    // text. Bad JSON in either argument raises an error, and no partial event is sent.
    Run(R"(
        A.SendDismantleRoom('{"room":5}', '{}', "app")
        A.SendDismantleRoom('{"room":6}', '{"a":1}', "")
        fails("SendDismantleRoom", A.SendDismantleRoom, '{"room":7}', "levels", "")
        fails("SendDismantleRoom", A.SendDismantleRoom, 'x', "", "")
    )");
    EXPECT_THAT(calls, ElementsAre(R"(track demolish_room [app] {"room":5})",
                                   R"(track demolish_room [] {"installation_levels":{"a":1},"room":6})"));
    Testing::TakeLog();
}

TEST_F(AnalyticsTest, UserPropertiesGoByTheirKindAndAnUnknownKindSendsNothing) {
    // The unknown kind appears twice. With valid JSON it is only logged, but with "{" it raises an
    // error, so the text is checked even when nothing would be sent.
    Run(R"(
        for _, kind in ipairs({ "user_setOnce", "user_set", "user_add", "user_append", "user_unset" }) do
            A.UserSend(kind, '{"v":1}', "app")
        end
        fails("UserSend", A.UserSend, "user_unset", "{", "app")
    )");
    EXPECT_THAT(calls, ElementsAre(R"(set once [app] {"v":1})", R"(set [app] {"v":1})", R"(add [app] {"v":1})",
                                   R"(append [app] {"v":1})"));
    EXPECT_THAT(Testing::TakeLog(Engine::LogType::Log),
                ElementsAre("SDKPlatform  调用==>user_unset  没有找到该类型上报"));
}

TEST_F(AnalyticsTest, EveryEventCarriesTheDynamicPropertiesAsTheyAreWhenItIsMade) {
    // The Lua names differ from the names sent: public_praise goes out as "wom" and
    // public_gametime as "ingame_time". The device info set here does not appear among the dynamic
    // properties.
    Run(R"(
        A.TrackEvent("login", "app")
        A.SetEnableAutoTrackAll()
        A.AddPublicAttribute()
        A.public_praise = 4
        A.public_gametime = 120
        A.iphoneInfo = { device_id = "d", os = "android" }
        same(A.iphoneInfo.os, "android")
        same(A.ChangeNm, 3)
        A.onPublicPraise = function() end
        same(type(A.onPublicPraise), "function")
    )");
    // Stops the test here if no provider was registered, since calling an empty function would
    // throw.
    ASSERT_TRUE(analytics->provider);
    EXPECT_EQ(analytics->provider(), R"({"ingame_time":120,"wom":4})");
    // The provider is registered once and reads the fields when it is called, so 5 replaces 4
    // without a second AddPublicAttribute.
    Run("A.public_praise = 5");
    EXPECT_EQ(analytics->provider(), R"({"ingame_time":120,"wom":5})");
    EXPECT_THAT(calls, ElementsAre("track login [app] {}", "auto 51 [] {}", "dynamic []"));
}

// Lua may fill the pending lists itself; what cannot become JSON is an error, and the list stays.
TEST_F(AnalyticsTest, ListsThatLuaFillsAreSentAsJson) {
    // A Lua table with a sequence becomes an array, and the empty nested table becomes {} and not
    // []. A function has no JSON form, so that send fails before the list is cleared and its one
    // entry is still there afterwards.
    Run(R"(
        A.UserPropArry = { { name = "lamp", tags = { "a", "b" }, extra = {} } }
        A.UserPropSend("")
        A.UserPropArry = { { bad = function() end } }
        fails("cannot be", A.UserPropSend, "")
        same(#A.UserPropArry, 1)
    )");
    EXPECT_THAT(calls, ElementsAre(R"(set [] {"owned_items":[{"extra":{},"name":"lamp","tags":["a","b"]}]})"));
    Testing::TakeLog();
}

// No fixture is used, so no double is installed here and the static methods are called without
// Lua. The two calls share one warning.
TEST(AnalyticsStandIn, ThePlayersSdkSaysOnceThatItIsAbsent) {
    SDKS::Analytics::TrackEvent("a", "");
    SDKS::Analytics::SetEnableAutoTrackAll();
    EXPECT_THAT(Testing::TakeLog(Engine::LogType::Warning),
                ElementsAre("the analytics SDK is absent: nothing is reported"));
}

}  // namespace
