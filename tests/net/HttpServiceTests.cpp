/*
 * Checks the HTTP service in two stages: its text functions alone, then whole requests started
 * from Lua against a server on this machine. A request takes the last part of its path as its
 * command, becomes an active operation, and on its end hands a text to its callback from a frame
 * step. That text is the answer with the command inserted, or an error object with the status.
 * Finished operations move to a second list and are used again, so the tests watch both lists.
 * Frames have to be stepped for callbacks to run, while the server works in real time.
 */
#include <chrono>
#include <thread>

#include "engine/base/Files.h"
#include "engine/world/SceneObject.h"
#include "net/HttpService.h"
#include "support/LuaTest.h"
#include "support/WebServers.h"

using namespace Engine;
using testing::ElementsAre;
using testing::HasSubstr;
using Testing::TestServer;
using XFramework::Service::HttpService;

namespace {

using Reply = TestServer::Reply;
using Request = TestServer::Request;

// The command goes right after the opening brace. A comma follows only when the object has a
// member, since "{}" with a comma would not be JSON; white space alone counts as empty. A byte
// order mark is dropped, other leading white space is kept, and an empty body becomes an object of
// its own.
TEST(HttpService, TheCommandGoesFirstInAnyObjectAndTheAnswerStaysJson) {
    const struct {
        const char* body;
        const char* tagged;
    } cases[] = {
        {R"({"id":1})", R"({"cmd": "info", "id":1})"},
        {"{}", R"({"cmd": "info"})"},
        {"{ \n }", "{\"cmd\": \"info\" \n }"},
        {"\xEF\xBB\xBF {\"id\":1}", R"( {"cmd": "info", "id":1})"},
        {"\r\n{}", "\r\n{\"cmd\": \"info\"}"},
        {"", R"({"cmd": "info"})"},
        {"[1]", R"(["cmd": "info", 1])"},
    };
    for (const auto& each : cases) EXPECT_EQ(HttpService::TagResponse("info", each.body), each.tagged) << each.body;
    // The quote, the backslash and the line break in a command are escaped, or they would end or
    // break the JSON string. The error code is written as a number, without quotes.
    EXPECT_EQ(HttpService::TagResponse("a\"b\\c\n", "{}"), R"({"cmd": "a\"b\\c\n"})");
    EXPECT_EQ(HttpService::ErrorResponse("login", 404), R"({"cmd": "login", "error": 404})");
}

// The command runs from behind the last slash to the question mark, or to the end if there is
// none. An address without a slash is taken from its start, and one that ends in a slash gives an
// empty command.
TEST(HttpService, TheCommandIsTheLastSegmentOfThePath) {
    const std::pair<const char*, const char*> cases[] = {
        {"http://h/game/login?x=1", "login"},
        {"http://h/api/user/info", "info"},
        {"login?x=1", "login"},
        {"login", "login"},
        {"http://h/game/", ""},
    };
    for (const auto& [url, command] : cases) EXPECT_EQ(HttpService::ParseCommand(url), command) << url;
    // The last slash lies behind the question mark here, so there is no segment between the two,
    // and the address is refused.
    EXPECT_THROW(HttpService::ParseCommand("http://h/a?b=/c"), Error);
}

// Scripts pass hear(name) as a callback, which records the name with the text, and call
// wait(count) to step frames until that many records exist.
class Http : public Testing::LuaTest {
protected:
    Http() {
        // Steps alone pass almost no real time, and the server needs some. With a sleep of at
        // least 1 ms in each of 20000 rounds, wait gives up after no less than 20 seconds, well
        // beyond the service's own limit for a request.
        Set("nap", Engine::Action([] { std::this_thread::sleep_for(std::chrono::milliseconds(1)); }));
        Run(R"(
            H = XFramework.Service.HttpService
            H.Init()
            heard = {}
            function hear(name) return function(text) heard[#heard + 1] = {name, text} end end
            function wait(count)
                for _ = 1, 20000 do
                    if #heard >= count then return end
                    step()
                    nap()
                end
                error("no answer")
            end
        )");
    }

    // The start of the path selects the behaviour. "/length/" has 8 characters, so "/length/2048"
    // announces a Content-Length of "2048", and the text is passed on unparsed so that odd lengths
    // can be tried. "/slow" stalls without an answer, and other paths get a small JSON object.
    TestServer server{[](const Request& request, int) {
        if (request.path.starts_with("/missing")) return Reply{.status = 404, .body = "nothing"};
        if (request.path.starts_with("/slow")) return Reply{.status = 0, .stall = true};
        if (request.path.starts_with("/length/")) return Reply{.contentLength = request.path.substr(8)};
        if (request.path.starts_with("/fail")) return Reply{.status = 500};
        return Reply{.body = R"({"ok":true})"};
    }};
};

// One request succeeds, one gets a 404 and one finds no listener, so they end at different times.
// The order of the callbacks must still be that of the calls.
TEST_F(Http, AnswersComeTaggedInTheOrderTheRequestsWereStarted) {
    Set("base", server.url(""));
    Run(R"(
        H.Get(base .. "/api/user/info", hear("first"))
        H.Get(base .. "/missing/info?x=1", hear("second"))
        H.Get("http://127.0.0.1:1/refused", hear("third"))
    )");
    // Held back until all three have ended, so that one pass delivers them.
    SceneObject::Find("HttpService")->GetComponent<HttpService>()->SetEnabled(false);
    // isDone is set on the request itself, so it can be watched while the disabled component
    // delivers nothing.
    ASSERT_TRUE(Testing::StepUntil([] {
        return std::ranges::all_of(HttpService::actives(), [](const auto& each) { return each->request->isDone(); });
    }));
    SceneObject::Find("HttpService")->GetComponent<HttpService>()->SetEnabled(true);
    // A failed connection has no status and is told as error 0. The refused address at the end
    // throws before an operation is made, which is why the counts below are 3 and not 4.
    Run(R"(
        wait(3)
        same(heard, {
            {"first", '{"cmd": "info", "ok":true}'},
            {"second", '{"cmd": "info", "error": 404}'},
            {"third", '{"cmd": "refused", "error": 0}'},
        })
        fails("query", function() H.Get(base .. "/a?b=/c", hear("never")) end)
    )");
    EXPECT_EQ(HttpService::actives().size(), 0u);
    EXPECT_EQ(HttpService::inactives().size(), 3u) << "operations are kept for reuse";
    // The fourth request takes an operation from the kept ones, so their number returns to 3 and
    // does not rise to 4. Its command is cleared on return, so that nothing of the old request
    // shows in the next.
    Run(R"(
        H.Get(base .. "/api/again", hear("fourth"))
        same({#H.actives, H.actives[1].command, H.actives[1].isdone}, {1, "again", false})
        wait(4)
        same({#H.inactives, #H.actives, H.inactives[1].command}, {3, 0, ""})
        same(H.ParseCommand("http://h/game/login?x=1"), "login")
    )");
    EXPECT_EQ(HttpService::inactives().size(), 3u);
}

// Post keeps only the pairs that split at "=" into exactly two parts, so "b=2=3" and "c" are
// dropped silently. newPost splits at the first "=" and keeps the rest as the value, encoded as
// "2%3D3", but throws for a pair without one, the empty form included.
TEST_F(Http, FormsAreBuiltByTheirTwoRules) {
    Set("base", server.url(""));
    Run(R"(
        H.Post(base .. "/a", "a=1&b=2=3&c", hear("post"))
        H.newPost(base .. "/b", "a=1&b=2=3", hear("newPost"))
        fails("=", function() H.newPost(base .. "/c", "", hear("never")) end)
        fails("=", function() H.newPost(base .. "/c", "a=1&b", hear("never")) end)
        wait(2)
    )");
    EXPECT_EQ(HttpService::actives().size(), 0u);
    std::vector<Request> seen = server.requests();
    // The two requests run at the same time and may arrive in either order; sorting by path fixes
    // which is which.
    std::ranges::sort(seen, {}, &Request::path);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].body, "a=1");
    EXPECT_EQ(seen[1].body, "a=1&b=2%3D3");
}

// "002048" comes back as "2048", which shows that the header is read as a number and written out
// again. 3000000000 is above 2147483647 and gives an empty text, as does a missing number. For a
// refused connection the callback is not called at all, so the list still has four entries after
// 30 more steps.
TEST_F(Http, AHeadRequestGivesTheAnnouncedLengthAsA32BitNumber) {
    Set("base", server.url("/length/"));
    Run(R"(
        for _, length in ipairs {"2048", "002048", "", "3000000000"} do
            H.GetByZipLength(base .. length, hear(length))
            wait(#heard + 1)
        end
        H.GetByZipLength("http://127.0.0.1:1/x", hear("refused"))
        step(30)
        same(heard, {{"2048", "2048"}, {"002048", "2048"}, {"", ""}, {"3000000000", ""}})
    )");
    EXPECT_EQ(server.requests().front().method, "HEAD");
}

// The plain upload hands over the tagged answer. The sync one gives an empty text on success and
// an error object on failure. Both leave the command empty. A missing file throws at the call,
// before anything is sent.
TEST_F(Http, UploadsSendTheFileAndTheSyncOneTellsAFailureToo) {
    const std::string file = Testing::ScratchFolder() + "/save.dat";
    WriteFile(file, "saved game");
    Set("base", server.url(""));
    Set("file", file);
    // The records are sorted by name because the order in which the uploads end is not part of the
    // test.
    Run(R"(
        H.UpLoadFile(base .. "/upload", file, hear("upload"))
        H.UpLoadFileSync(base .. "/sync", file, hear("sync"))
        H.UpLoadFileSync(base .. "/fail", file, hear("failed"))
        fails("missing", function() H.UpLoadFile(base .. "/upload", file .. ".missing", hear("never")) end)
        wait(3)
        table.sort(heard, function(a, b) return a[1] < b[1] end)
        same(heard, {{"failed", '{"cmd": "", "error": 500}'}, {"sync", ""}, {"upload", '{"cmd": "", "ok":true}'}})
    )");
    const std::vector<std::string> log = Testing::TakeLog(LogType::Log);
    EXPECT_EQ(std::ranges::count(log, "云存档 -- 》UpLoadFileSync "), 2);
    EXPECT_EQ(std::ranges::count(log, "云存档 -- 》上传完成"), 2);
    // The form part is named "file" and carries the bare file name without its folder.
    for (const Request& request : server.requests()) {
        EXPECT_THAT(request.body, HasSubstr("name=\"file\"; filename=\"save.dat\""));
        EXPECT_THAT(request.body, HasSubstr("saved game"));
    }
}

// The error must not leave the failed operation among the active ones, where it would be delivered
// again in the next frame; a single logged error shows that it ran once.
TEST_F(Http, AFailingCallbackIsLoggedAndTheOthersAreStillAnswered) {
    Set("base", server.url(""));
    Run(R"(
        H.Get(base .. "/one", function() error("broken callback") end)
        H.Get(base .. "/two", hear("two"))
        wait(1)
        same(heard, {{"two", '{"cmd": "two", "ok":true}'}})
    )");
    // The two answers may come in either order.
    EXPECT_TRUE(Testing::StepUntil([] { return HttpService::actives().empty(); }));
    EXPECT_THAT(Testing::TakeErrors(), ElementsAre(HasSubstr("broken callback")));
}

// The server takes the request and stays silent, so only the service's own time limit can end it.
// It is then told as error 0, like a refused connection.
TEST_F(Http, ARequestWithoutAnAnswerEndsAfterFiveSeconds) {
    Set("base", server.url(""));
    Run(R"(H.Get(base .. "/slow/cmd", hear("slow")))");
    const auto start = std::chrono::steady_clock::now();
    ASSERT_TRUE(Testing::StepUntil([&] { return Eval<int>("#heard") > 0; }));
    // Measured on the real clock, with 100 ms of tolerance below five seconds. The upper side is
    // bounded only by the patience of the wait.
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(4900));
    Run(R"(same(heard, {{"slow", '{"cmd": "cmd", "error": 0}'}}))");
}

}  // namespace
