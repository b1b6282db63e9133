/*
 * Runs the Apple login component against a manager whose answers are planned beforehand. A login
 * asks for the quick way first and falls back to the full Apple id login if that fails, and each
 * answer waits until the component pumps the manager in a frame. The tests therefore set the plan,
 * call Login from Lua, step frames and then compare the results, the recorded calls and the log.
 * The plan must be filled before the component makes its manager, because the manager takes a
 * copy.
 */
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "sdk/AppleAuthen.h"
#include "support/LuaTest.h"

namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::Not;

// The word "marked" in the middle is what the log check looks for, so a token logged only in part
// is found too if that piece is in it.
constexpr const char* Token = "TOKEN-marked-5f3a";

/// One planned answer of the package: a credential, or an error's text.
struct Planned {
    // Decides which field below counts: the error when true, the credential when false.
    bool fails = false;
    AppleCredential credential;
    std::string error;
};

/// A manager that writes its calls down and answers, as the package does, only when it is pumped.
struct AppleCalls : IAppleSignIn {
    std::vector<std::string>* calls;
    // Each request takes one answer from the front, so the plan needs at least as many answers as
    // the test makes requests; taking from an empty deque is undefined.
    std::deque<Planned> plan;
    // Holds one waiting answer at most. A second request before the next Update would replace the
    // first.
    std::function<void()> due;

    explicit AppleCalls(std::vector<std::string>* calls) : calls(calls) {}

    void QuickLogin(Success success, Failure failure) override { Expect("quick", success, failure); }
    void LoginWithAppleId(Success success, Failure failure) override { Expect("apple id", success, failure); }
    void Update() override {
        calls->push_back("update");
        // The slot is emptied before the answer runs, because the answer may start another request
        // that fills it again. Clearing it afterwards would wipe out that new answer.
        if (due) std::exchange(due, nullptr)();
    }

private:
    void Expect(const char* kind, Success success, Failure failure) {
        calls->push_back(kind);
        // Copied, since pop_front destroys the element that a reference would point to.
        const Planned answer = plan.front();
        plan.pop_front();
        // Everything is captured by value, as the answer runs in a later Update, long after these
        // parameters are gone.
        due = [=] { answer.fails ? failure(answer.error) : success(answer.credential); };
    }
};

class AppleAuthenTest : public Testing::LuaTest {
protected:
    AppleAuthenTest() {
        // Called when a manager is made, not here, so a test can still fill `plan` after the
        // constructor. Changes made after that call do not reach the existing manager.
        IAppleSignIn::MakeManager = [this] {
            auto manager = std::make_unique<AppleCalls>(&calls);
            manager->plan = plan;
            return manager;
        };
        Run(R"(
            AppleAuthen.go = Engine.SceneObject("Login")
            results = {}
            AppleAuthen.onLoginCallback = function(data) results[#results + 1] = { data.token, data.error } end
        )");
    }
    // The factory is static and captures this fixture, so it has to be cleared before the fixture
    // goes away.
    ~AppleAuthenTest() override { IAppleSignIn::MakeManager = nullptr; }

    std::vector<std::string> calls;
    std::deque<Planned> plan;
};

struct LoginCase {
    const char* name;
    std::deque<Planned> plan;
    std::vector<std::string> calls;
    const char* expected;  // Lua: the one result
    // The log lines that follow "Sign-in with Apple QuickLogin", which every case shares.
    std::vector<std::string> lines;
};

TEST_F(AppleAuthenTest, EachPathEndsInOneResultAndTheTokenIsNeverLogged) {
    const AppleCredential apple{.isAppleId = true, .identityToken = Token};
    const AppleCredential password{.isAppleId = false, .identityToken = "x"};
    // Only a failed quick login leads to the second request. A credential of another kind ends the
    // login at once, and its log line has a different text from the error the handler gets.
    const std::vector<LoginCase> cases{
        {"quick login", {{.credential = apple}}, {"quick", "update"}, "{ T }", {"Sign-in with Apple succeeded"}},
        {"full login",
         {{.fails = true, .error = "no credential"}, {.credential = apple}},
         {"quick", "update", "apple id", "update"},
         "{ T }",
         {"Sign-in with Apple DoLogin", "Sign-in with Apple succeeded"}},
        {"full login fails",
         {{.fails = true, .error = "no credential"}, {.fails = true, .error = "user cancelled"}},
         {"quick", "update", "apple id", "update"},
         "{ nil, 'user cancelled' }",
         {"Sign-in with Apple DoLogin", "Sign-in with Apple error. Message: user cancelled"}},
        {"not an Apple id",
         {{.credential = password}},
         {"quick", "update"},
         "{ nil, 'Retrieving Apple Id Token failed.' }",
         {"Sign-in with Apple error. Message: appleIDCredential is null"}},
    };
    for (const LoginCase& c : cases) {
        SCOPED_TRACE(c.name);
        calls.clear();
        plan = c.plan;
        // A new component, and with it a new manager, for each case.
        Run(R"(
            if AppleAuthen.instance then Engine.Destroy(AppleAuthen.instance) end
            results = {}
        )");
        Testing::StepFrames();
        // The handler must not be called inside Login: the component is only switched on, and the
        // result comes with a later frame.
        Run(R"(
            AppleAuthen.Login()
            same(AppleAuthen.instance.enabled, true)
            same(#results, 0)
        )");
        // The longest path needs two pumps. The spare frames would add further "update" entries if
        // the component stayed enabled.
        Testing::StepFrames(4);
        Set("T", std::string(Token));
        Run("same(results, { " + std::string(c.expected) + " })\nsame(AppleAuthen.instance.enabled, false)");
        // Disabled, the component pumps no more.
        EXPECT_EQ(calls, c.calls);
        std::vector<std::string> expected{"Sign-in with Apple QuickLogin"};
        expected.insert(expected.end(), c.lines.begin(), c.lines.end());
        const std::vector<std::string> lines = Testing::TakeLog();
        EXPECT_EQ(lines, expected);
        EXPECT_THAT(lines, testing::Each(Not(HasSubstr("marked"))));
    }
}

TEST_F(AppleAuthenTest, ALoginWithoutAHandlerStillEndsAndTheNextReusesTheComponent) {
    const AppleCredential apple{.isAppleId = true, .identityToken = Token};
    // Both answers are planned before the first login, because the reused component keeps the
    // manager it already has.
    plan = {{.credential = apple}, {.credential = apple}};
    Run(R"(
        AppleAuthen.onLoginCallback = nil
        AppleAuthen.Login()
        first = AppleAuthen.instance
    )");
    Testing::StepFrames(2);
    Run(R"(
        same(first.enabled, false)
        AppleAuthen.onLoginCallback = function(data) results[#results + 1] = data.token end
        AppleAuthen.Login()
        same(AppleAuthen.instance == first, true)
        same(#AppleAuthen.go:GetComponentsInChildren(AppleAuthen), 1)
    )");
    Testing::StepFrames(2);
    Set("T", std::string(Token));
    Run("same(results, { T })");
    Testing::TakeLog();
}

// The handler may start the next login at once; that one must still be pumped to its end.
TEST_F(AppleAuthenTest, AHandlerMayStartTheNextLogin) {
    const AppleCredential apple{.isAppleId = true, .identityToken = Token};
    // The first login uses two answers and ends with "first". The handler then starts the second,
    // which takes the credential in the third frame. If the component were switched off after the
    // handler returned, that last answer would never be pumped.
    plan = {{.fails = true, .error = "no credential"}, {.fails = true, .error = "first"}, {.credential = apple}};
    Run(R"(
        AppleAuthen.onLoginCallback = function(data)
            results[#results + 1] = data.error or "token"
            if #results == 1 then AppleAuthen.Login() end
        end
        AppleAuthen.Login()
    )");
    Testing::StepFrames(4);
    Run(R"(same(results, { "first", "token" }))");
    Testing::TakeLog();
}

TEST_F(AppleAuthenTest, LoginNeedsAnObjectToCarryIt) {
    // The missing object is noticed before a component is made, so the failed call leaves no
    // instance behind.
    Run(R"(
        AppleAuthen.go = nil
        fails("AppleAuthen.go", AppleAuthen.Login)
        same(AppleAuthen.instance, nil)
    )");
}

TEST_F(AppleAuthenTest, ThePlayersPackageIsAbsentAndEveryLoginFails) {
    // Takes back the factory that the fixture's constructor installed.
    IAppleSignIn::MakeManager = nullptr;
    // The failure arrives inside Login, with no frame stepped. One login gives two warnings, in
    // keeping with the quick request and the full one that follows its failure, but the handler is
    // called once.
    Run(R"(
        AppleAuthen.Login()
        same(results, { { nil, "Sign in with Apple is not available on this device" } })
        same(AppleAuthen.instance.enabled, false)
    )");
    EXPECT_THAT(Testing::TakeLog(Engine::LogType::Warning),
                ElementsAre("the Sign in with Apple package is absent: no login is made",
                            "the Sign in with Apple package is absent: no login is made"));
}

}  // namespace
