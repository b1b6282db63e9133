#include <fmt/format.h>

#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "engine/base/Time.h"
#include "sdk/AdJustMgr.h"
#include "support/LuaTest.h"

namespace {

using testing::ElementsAre;

/// Writes each call down; `enabled` is what the SDK says of itself.
struct AttributionCalls : SDKS::IAttribution {
    // Not owned: it points at the fixture's vector, which must stay alive as long as calls can
    // still arrive here.
    std::vector<std::string>* calls;
    bool enabled = true;
    // While this is null, a request for the advertising id is recorded and its answer function
    // dropped, so no answer ever comes.
    std::function<void(std::string)>* pendingAnswer = nullptr;

    explicit AttributionCalls(std::vector<std::string>* calls) : calls(calls) {}

    void Start(const SDKS::AttributionConfig& c) override {
        calls->push_back(fmt::format(
            "start {} {} {} {}", c.appToken,
            c.environment == SDKS::AttributionConfig::Environment::Production ? "production" : "sandbox",
            c.allowSuppressLogLevel, c.logLevel == SDKS::AttributionConfig::LogLevel::Verbose ? "verbose" : "other"));
    }
    void ReadOaid() override { calls->push_back("oaid"); }
    void ReadImei() override { calls->push_back("imei"); }
    // The new state is kept as well as recorded, so a script that switches the SDK off changes
    // what IsEnabled says to the calls after it.
    void SetEnabled(bool on) override {
        enabled = on;
        calls->push_back(fmt::format("enabled {}", on));
    }
    bool IsEnabled() override { return enabled; }
    void SendFirstPackages() override { calls->push_back("first packages"); }
    void SetOfflineMode(bool offline) override { calls->push_back(fmt::format("offline {}", offline)); }
    void SetDeviceToken(const std::string& token) override { calls->push_back("device token " + token); }
    // The getters record nothing, so they leave no entry in the expected lists. This one has a
    // value and GetIdfa has none, which Lua must see as nil.
    std::optional<std::string> GetAdid() override { return "adid-1"; }
    std::optional<std::string> GetIdfa() override { return std::nullopt; }
    void TrackEvent(const SDKS::AttributionEvent& e) override {
        // Optional parts are added only when they are set, so a bare "track e1" also proves that
        // no revenue, id or parameter went along. The brackets keep an empty value visible, as in
        // "callback [a]=[]".
        std::string line = "track " + e.eventToken;
        if (e.revenue) line += fmt::format(" revenue {} {}", *e.revenue, e.currency);
        if (e.transactionId) line += " transaction " + *e.transactionId;
        if (e.callbackId) line += " callback id " + *e.callbackId;
        for (const auto& [key, value] : e.callbackParameters) line += fmt::format(" callback [{}]=[{}]", key, value);
        for (const auto& [key, value] : e.partnerParameters) line += fmt::format(" partner [{}]=[{}]", key, value);
        calls->push_back(line);
    }
    void GetGoogleAdId(std::function<void(std::string)> answer) override {
        calls->push_back("google ad id");
        if (pendingAnswer) *pendingAnswer = std::move(answer);
    }
};

class AdJustMgrTest : public Testing::LuaTest {
protected:
    AdJustMgrTest() {
        auto sdk = std::make_unique<AttributionCalls>(&calls);
        // The plain pointer has to be taken before the move below gives the double away; tests use
        // it to change the double's state.
        attribution = sdk.get();
        SDKS::IAttribution::Use(std::move(sdk));
        Run("Adjust = SDKS.AdJustMgr");
    }

    std::vector<std::string> calls;
    AttributionCalls* attribution;
};

TEST_F(AdJustMgrTest, StartsInTheEnvironmentItIsGivenAndPassesTheRestStraightOn) {
    Run(R"(
        Adjust.init("token-a", true)
        Adjust.init("token-b", false)
        Adjust.InitUniqueCode()
        Adjust.SetEnabled(false)
        same(Adjust.IsEnabled(), false)
        Adjust.SendFirstPackages()
        Adjust.SetOfflineMode(true)
        Adjust.SetDeviceToken("push-1")
        same(Adjust.getAdid(), "adid-1")
        same(Adjust.getIdfa(), nil)
    )");
    EXPECT_THAT(calls,
                ElementsAre("start token-a production true verbose", "start token-b sandbox false verbose", "oaid",
                            "imei", "enabled false", "first packages", "offline true", "device token push-1"));
    // Two starts but one line: the sandbox start writes nothing at this log level.
    EXPECT_THAT(Testing::TakeLog(Engine::LogType::Log), ElementsAre("AdJustMgr ==========>Production"));
}

// Plain events, transaction ids and callback parameters go out even while the SDK is disabled.
TEST_F(AdJustMgrTest, ParametersPairUpAtEachUnderscoreAndAnOddLastItemIsDropped) {
    // Set directly and not through SetEnabled, which would put an "enabled false" entry at the
    // head of the list.
    attribution->enabled = false;
    // "k1_v1_k2" splits into three items, so k1 gets v1 and k2 has no partner and is dropped.
    // "a__b_" splits into a, nothing, b, nothing, which makes two pairs with empty values.
    Run(R"(
        Adjust.SendEvent("e1")
        Adjust.SendTransactionId("e2", "t-9")
        Adjust.SendParameter("e3", "k1_v1_k2_v2")
        Adjust.SendParameter("e4", "k1_v1_k2")
        Adjust.SendParameter("e5", "a__b_")
        Adjust.SendParameter("e6", "")
    )");
    EXPECT_THAT(calls,
                ElementsAre("track e1", "track e2 transaction t-9", "track e3 callback [k1]=[v1] callback [k2]=[v2]",
                            "track e4 callback [k1]=[v1]", "track e5 callback [a]=[] callback [b]=[]", "track e6"));
}

TEST_F(AdJustMgrTest, RevenuePartnersAndCallbackIdsAreTrackedOnlyWhileEnabled) {
    // Blanks around the number are accepted, while a decimal comma and "nan" raise an error and
    // send nothing. Once the SDK is disabled the revenue text is not even parsed, so words in its
    // place raise no error.
    Run(R"(
        Adjust.SendRevenue("buy", " 4.99 ", "USD")
        Adjust.SendPartnerParameter("p", "k_v_x")
        Adjust.SendCallbackId("c", "cb-1")
        fails("a revenue must be a decimal number", Adjust.SendRevenue, "bad", "4,99", "EUR")
        fails("a revenue must be a decimal number", Adjust.SendRevenue, "bad", "nan", "EUR")
        Adjust.SetEnabled(false)
        Adjust.SendRevenue("off", "not checked while disabled", "USD")
        Adjust.SendCallbackId("off", "cb-2")
    )");
    EXPECT_THAT(calls, ElementsAre("track buy revenue 4.99 USD", "track p partner [k]=[v]", "track c callback id cb-1",
                                   "enabled false"));
    const auto lines = Testing::TakeLog(Engine::LogType::Log);
    // A revenue event writes three detail lines before its sending line, the other two kinds just
    // the sending line: 3 + 1 + 1 + 1 makes the six compared here.
    EXPECT_THAT(std::vector(lines.begin(), lines.begin() + 6),
                ElementsAre("===eventKey==>buy", "===revenue==> 4.99 ", "===currency==>USD", "AdJust 发送事件=》buy",
                            "AdJust 发送事件=》p", "AdJust 发送事件=》c"));
    EXPECT_EQ(lines.back(), "############# 当前 AdJust SDK 被禁用############# || eventKey=off");
}

TEST_F(AdJustMgrTest, TheAdvertisingIdMayArriveFromAnotherThread) {
    std::function<void(std::string)> answer;
    attribution->pendingAnswer = &answer;
    Run(R"(
        heard = {}
        local routine = Adjust.getGoogleAdId(function(id) heard[#heard + 1] = id end)
        same(#heard, 0)
        XFramework.Service.CoroutineService.Execute(routine)
    )");
    // An assertion that stops the test, because calling an empty function on the thread below
    // would throw there and end the whole program.
    ASSERT_TRUE(answer);
    Testing::StepFrames(10);
    // Joined before the next frame, so the answer is complete by then and `answer` is never used
    // by two threads at once.
    std::thread([&answer] { answer("gaid-7"); }).join();
    Testing::StepFrames(2);
    Run(R"(same(heard, { "gaid-7" }))");
    EXPECT_THAT(calls, ElementsAre("google ad id"));
}

// The wait counts game time: a time scale of 0 holds it.
TEST_F(AdJustMgrTest, WithoutAnAnswerTheEmptyIdComesOnceAfterThreeSecondsOfGameTime) {
    std::function<void(std::string)> answer;
    attribution->pendingAnswer = &answer;
    Run(R"(
        heard = {}
        XFramework.Service.CoroutineService.Execute(Adjust.getGoogleAdId(function(id) heard[#heard + 1] = id end))
    )");
    // Ten frames of 1.0 s at scale 0 add no game time. Then 29 frames of 0.1 s make 2.9 s, still
    // short of the limit, and two more make 3.1 s, past it.
    Engine::Time::SetTimeScale(0);
    Testing::StepFrames(10, 1.0);
    Engine::Time::SetTimeScale(1);
    Testing::StepFrames(29, 0.1);
    Run(R"(same(#heard, 0))");
    Testing::StepFrames(2, 0.1);
    // An answer after the timeout must not reach the handler, which has already had its one
    // result.
    answer("too late");
    Testing::StepFrames(2);
    Run(R"(same(heard, { "" }))");
    EXPECT_THAT(Testing::TakeErrors(), ElementsAre("AdJustMgr getGoogleAdId timeout"));
}

class AdJustStandInTest : public Testing::LuaTest {};

TEST_F(AdJustStandInTest, ThePlayersSdkSaysItIsAbsentAndMakesUpNoId) {
    // No frame is stepped here: without the SDK the handler is called inside Execute itself and
    // does not wait for the timeout.
    Run(R"(
        local Adjust = SDKS.AdJustMgr
        Adjust.init("token", false)
        same(Adjust.IsEnabled(), false)
        same(Adjust.getAdid(), nil)
        same(Adjust.getIdfa(), nil)
        heard = {}
        XFramework.Service.CoroutineService.Execute(Adjust.getGoogleAdId(function(id) heard[#heard + 1] = id end))
        same(heard, { "" })
    )");
    // Five calls are made above, yet the warning is written once.
    EXPECT_THAT(Testing::TakeLog(Engine::LogType::Warning),
                ElementsAre("the attribution SDK is absent: nothing is tracked"));
}

}  // namespace
