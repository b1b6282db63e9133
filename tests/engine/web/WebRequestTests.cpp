/*
 * Runs WebRequest against servers that the tests start themselves, from C++ and from Lua. A test
 * builds a request, sends it, then steps frames until it reports that it is done, and only then
 * reads the result, the headers and what the download handler holds. Handlers and request headers
 * are set before sending. Several requests are often in flight together, so the checks do not rely
 * on the order in which they end or reach the server.
 */
#include <chrono>
#include <cstdlib>

#include "engine/base/Files.h"
#include "engine/web/WebRequest.h"
#include "engine/world/Frame.h"
#include "support/LuaTest.h"
#include "support/WebServers.h"

using namespace Engine;
using testing::ElementsAre;
using testing::HasSubstr;
using Testing::TestServer;

namespace {

using Result = WebRequest::Result;

// Starts the request and hands the same one back, so that creating and sending fit in one
// expression. A test that replaces the download handler or sets a header sends by hand instead,
// after the change.
Ref<WebRequest> Sent(Ref<WebRequest> request) {
    request->SendWebRequest();
    return request;
}

// Steps frames until the request ends, and names its URL if it does not. ASSERT_TRUE returns from
// this helper only; the calling test goes on to its own checks.
void Finish(const Ref<WebRequest>& request) {
    ASSERT_TRUE(Testing::StepUntil([&] { return request->isDone(); })) << request->url();
}

class Files : public testing::Test {
protected:
    // The server is already built when this body runs, but no request is sent before the files are
    // written. 3 << 20 is 3145728 bytes, large enough to arrive in many blocks.
    Files() {
        WriteFile(root + "/big.bin", Testing::PatternBytes(3 << 20));
        WriteFile(root + "/hello.txt", "hello");
    }

    // Declared before the server, whose initializer reads it: members are built in the order of
    // their declaration.
    std::string root = Testing::ScratchFolder() + "/root";
    Testing::FileServer server{root};
};

TEST_F(Files, AnswersComeWholeAndFailuresSayWhatFailed) {
    const Ref<WebRequest> big = Sent(WebRequest::Get(server.http("/big.bin")));
    const Ref<WebRequest> missing = Sent(WebRequest::Get(server.http("/none")));
    const Ref<WebRequest> moved = Sent(WebRequest::Get(server.http("/moved/hello.txt")));
    const Ref<WebRequest> toFtp = Sent(WebRequest::Get(server.http("/to-ftp")));
    // Nothing is expected to listen on this port, so the connection itself fails and there is no
    // response code to report.
    const Ref<WebRequest> refused = Sent(WebRequest::Get("http://127.0.0.1:1/"));
    for (const auto& request : {big, missing, moved, toFtp, refused}) Finish(request);

    EXPECT_EQ(big->result(), Result::Success);
    // Compared inside EXPECT_TRUE, so a mismatch does not print two strings of 3 MB.
    EXPECT_TRUE(big->downloadHandler->data() == ReadFile(root + "/big.bin"));
    EXPECT_EQ(big->GetResponseHeader("content-length"), std::to_string(3 << 20));
    EXPECT_EQ(big->downloadProgress(), 1);

    // A 404 is still a complete answer: the result is an error, yet the code is known and the
    // handler is done.
    EXPECT_EQ(missing->result(), Result::ProtocolError);
    EXPECT_EQ(missing->responseCode(), 404);
    EXPECT_TRUE(missing->downloadHandler->isDone());

    EXPECT_EQ(moved->result(), Result::Success);
    EXPECT_EQ(moved->downloadHandler->text(), "hello");

    EXPECT_EQ(toFtp->result(), Result::ConnectionError) << "redirects go to http and https only";
    EXPECT_EQ(refused->result(), Result::ConnectionError);
    EXPECT_EQ(refused->responseCode(), 0);
    EXPECT_FALSE(refused->error().empty());
}

TEST_F(Files, HttpsTrustsTheSystemStoreOrTheFileThatTheEnvironmentNames) {
    // This request has to finish before the variable below is set, because setenv changes the
    // environment of the whole process.
    const Ref<WebRequest> untrusted = Sent(WebRequest::Get(server.https("/hello.txt")));
    Finish(untrusted);
    EXPECT_EQ(untrusted->result(), Result::ConnectionError);
    EXPECT_EQ(untrusted->downloadHandler->text(), "");

    // The final 1 replaces a value that the variable may already have.
    setenv("SSL_CERT_FILE", server.certificate().c_str(), 1);
    const Ref<WebRequest> trusted = Sent(WebRequest::Get(server.https("/hello.txt")));
    Finish(trusted);
    EXPECT_EQ(trusted->result(), Result::Success) << trusted->error();
    EXPECT_EQ(trusted->downloadHandler->text(), "hello");
}

/// Counts what a streaming handler is given, and stops when told to.
class Counting : public ScriptedDownloadHandler {
public:
    // The first argument is the size of the buffer, and so the limit for one block. The default of
    // stopAfter is never reached, so such a handler takes the whole body.
    explicit Counting(size_t size, size_t stopAfter = SIZE_MAX) : ScriptedDownloadHandler(size), stopAfter(stopAfter) {}

    void ReceiveResponse(const WebRequest& request) override {
        heard.push_back("response " + std::to_string(request.responseCode()));
    }
    void ReceiveContentLength(uint64_t length) override { heard.push_back("length " + std::to_string(length)); }
    // The block is a view, so its bytes are copied into received. Returning false stops the
    // transfer: with blocks of 1000 and a limit of 5000, the totals 1000 to 4000 return true and
    // 5000 returns false.
    bool ReceiveData(std::span<const char> block) override {
        largest = std::max(largest, block.size());
        received.append(block.data(), block.size());
        return received.size() < stopAfter;
    }
    void CompleteContent() override { heard.push_back("complete"); }

    size_t stopAfter;
    size_t largest = 0;
    std::string received;
    std::vector<std::string> heard;
};

TEST_F(Files, AStreamingHandlerGetsBlocksOfItsBufferAtMostAndCanStopTheTransfer) {
    const Ref<Counting> whole = New<Counting>(1000);
    const Ref<Counting> stopping = New<Counting>(1000, 5000);
    const Ref<WebRequest> first = WebRequest::Get(server.http("/big.bin"));
    const Ref<WebRequest> second = WebRequest::Get(server.http("/big.bin"));
    // The handlers must be in place before sending, since the response is reported to them as it
    // arrives.
    first->downloadHandler = whole;
    second->downloadHandler = stopping;
    first->SendWebRequest();
    second->SendWebRequest();
    Finish(first);
    Finish(second);

    EXPECT_EQ(first->result(), Result::Success);
    EXPECT_TRUE(whole->received == ReadFile(root + "/big.bin"));
    // 3145728 is no multiple of 1000: after 3145 full blocks 728 bytes are left, so blocks may be
    // shorter than the buffer but not longer.
    EXPECT_EQ(whole->largest, 1000u);
    EXPECT_THAT(whole->heard, ElementsAre("response 200", "length " + std::to_string(3 << 20), "complete"));

    // A handler that stops the transfer makes the request fail with an error of its own kind, and
    // CompleteContent is not called.
    EXPECT_EQ(second->result(), Result::DataProcessingError);
    EXPECT_EQ(stopping->received.size(), 5000u);
    EXPECT_THAT(stopping->heard, ElementsAre("response 200", "length " + std::to_string(3 << 20)));
}

TEST(WebRequest, HeadersFormsAndFilesReachTheServer) {
    TestServer server([](const TestServer::Request&, int) { return TestServer::Reply{.body = "ok"}; });
    const Ref<WebRequest> get = WebRequest::Get(server.url("/get"));
    get->SetRequestHeader("Range", "bytes=5000-");
    get->SendWebRequest();
    const Ref<WebRequest> form = Sent(WebRequest::Post(
        server.url("/form"), std::vector<std::pair<std::string, std::string>>{{"a b", "1&2"}, {"c", "=é"}}));
    const Ref<WebRequest> upload =
        Sent(WebRequest::Post(server.url("/upload"), std::vector<FormPart>{{"file", "bytes\r\n--", "save.dat", ""}}));
    for (const auto& request : {get, form, upload}) Finish(request);

    std::vector<TestServer::Request> seen = server.requests();
    // The three requests may arrive in any order. Sorted by path they are /form, /get and /upload,
    // which the indices below rely on.
    std::ranges::sort(seen, {}, &TestServer::Request::path);
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[1].header("Range"), "bytes=5000-");
    EXPECT_EQ(seen[0].method, "POST");
    EXPECT_EQ(seen[0].header("Content-Type"), "application/x-www-form-urlencoded");
    // A space becomes a plus sign, & becomes %26 and = becomes %3D, so they cannot be taken for
    // separators; é is escaped as its two UTF-8 bytes, C3 and A9.
    EXPECT_EQ(seen[0].body, "a+b=1%262&c=%3D%C3%A9");
    EXPECT_THAT(seen[2].header("Content-Type"), HasSubstr("multipart/form-data"));
    EXPECT_THAT(seen[2].body, HasSubstr("name=\"file\"; filename=\"save.dat\"\r\n"));
    // The file's contents end in a line break and two dashes, much like the start of a multipart
    // boundary, and must still arrive unchanged. The blank line before them ends the headers of
    // the part.
    EXPECT_THAT(seen[2].body, HasSubstr("\r\n\r\nbytes\r\n--\r\n"));
    // Headers are fixed once a request has been sent.
    EXPECT_THROW(get->SetRequestHeader("X", "y"), Error);
    // A line break in a value would begin a header of its own, so it is refused with an exception.
    EXPECT_THROW(WebRequest::Get("x")->SetRequestHeader("X", "a\r\nInjected: 1"), Error);
}

TEST(WebRequest, RedirectsAreFollowedOnlyToHttpAndHttps) {
    // The file really exists, so following the redirect to it would put its text into the answer,
    // where the last check looks for it.
    const std::string secret = Testing::ScratchFolder() + "/secret.txt";
    WriteFile(secret, "secret");
    TestServer server([&](const TestServer::Request& request, int) {
        // A location without a host is resolved against the URL of the request.
        if (request.path == "/moved") return TestServer::Reply{.status = 302, .headers = {{"Location", "/here"}}};
        if (request.path == "/away")
            return TestServer::Reply{.status = 302, .headers = {{"Location", "file://" + secret}}};
        return TestServer::Reply{.body = "here"};
    });
    const Ref<WebRequest> moved = Sent(WebRequest::Get(server.url("/moved")));
    const Ref<WebRequest> away = Sent(WebRequest::Get(server.url("/away")));
    Finish(moved);
    Finish(away);
    EXPECT_EQ(moved->result(), Result::Success);
    EXPECT_EQ(moved->downloadHandler->text(), "here");
    EXPECT_NE(away->result(), Result::Success);
    EXPECT_THAT(away->downloadHandler->text(), testing::Not(HasSubstr("secret")));
}

TEST(WebRequest, AStalledTransferFailsWithoutHoldingFramesUp) {
    // A static setting, shared by all requests; it is lowered before sending so that the stall is
    // noticed after about a second.
    WebRequest::stallSeconds = 1;
    // Sends 10 of the 1000 bytes and then goes quiet, so the transfer can neither complete nor
    // continue.
    TestServer server([](const TestServer::Request&, int) {
        return TestServer::Reply{.body = std::string(1000, 'x'), .cutAfter = 10, .stall = true};
    });
    const Ref<WebRequest> request = Sent(WebRequest::Get(server.url("/stall")));
    auto longest = std::chrono::steady_clock::duration();
    // The predicate steps the frame itself in order to time it. Waiting for the server inside a
    // frame would take far longer than the 50 ms allowed below.
    ASSERT_TRUE(Testing::StepUntil([&] {
        const auto start = std::chrono::steady_clock::now();
        Frame::Step(1.0 / 60);
        longest = std::max(longest, std::chrono::steady_clock::now() - start);
        return request->isDone();
    }));
    EXPECT_EQ(request->result(), Result::ConnectionError);
    EXPECT_EQ(request->downloadedBytes(), 10u);
    EXPECT_LT(longest, std::chrono::milliseconds(50));
}

TEST(WebRequest, AbortingFromInsideAHandlerEndsThatRequestAndSparesTheOthers) {
    const std::string body = Testing::PatternBytes(1 << 20);
    // /b gets 100 bytes and then stalls, so it is still running when the handler of /a aborts it.
    // /a and /c are sent the whole body.
    TestServer server([&](const TestServer::Request& request, int) {
        return TestServer::Reply{
            .body = body, .cutAfter = request.path == "/b" ? 100 : body.size(), .stall = request.path == "/b"};
    });
    /// Aborts its own request, and another one, on its first block.
    class Aborting : public ScriptedDownloadHandler {
    public:
        Aborting() : ScriptedDownloadHandler(4096) {}
        // Returns true, so the request ends through Dispose and not through a refused block, which
        // would give DataProcessingError. The body of 1 MiB fills 256 buffers of 4096 bytes, so
        // the first block comes long before the end.
        bool ReceiveData(std::span<const char>) override {
            for (const auto& request : victims) request->Dispose();
            return true;
        }
        std::vector<Ref<WebRequest>> victims;
    };
    const Ref<Aborting> aborting = New<Aborting>();
    const Ref<WebRequest> first = WebRequest::Get(server.url("/a"));
    const Ref<WebRequest> second = Sent(WebRequest::Get(server.url("/b")));
    const Ref<WebRequest> spared = Sent(WebRequest::Get(server.url("/c")));
    // The list includes the request that is delivering the block, so it is disposed of while its
    // own handler is running.
    aborting->victims = {first, second};
    first->downloadHandler = aborting;
    first->SendWebRequest();
    Finish(spared);
    Finish(first);
    EXPECT_EQ(first->result(), Result::ConnectionError);
    EXPECT_EQ(second->result(), Result::ConnectionError);
    EXPECT_EQ(spared->result(), Result::Success);
    EXPECT_TRUE(spared->downloadHandler->data() == body);
    // A few more frames, in which anything left over from the aborted transfers would show.
    Testing::StepFrames(3);
}

class WebRequestFromLua : public Testing::LuaTest {};

// isDone must be false right after sending, as the answer arrives in later frames. A status of 500
// gives ProtocolError but keeps the body readable, and sending the same request twice is an error.
TEST_F(WebRequestFromLua, ARoutineWaitsForARequestAndReadsItsAnswer) {
    TestServer server([](const TestServer::Request&, int) { return TestServer::Reply{.status = 500, .body = "busy"}; });
    Set("url", server.url("/x"));
    Run(R"(
        local R = Engine.WebRequest
        local request = R.Get(url)
        request.timeout = 5
        request:SendWebRequest()
        same(request.isDone, false)
        assert(await(function() return request.isDone end), "the request did not end")
        same({request.result, request.responseCode, request.downloadHandler.text},
             {R.Result.ProtocolError, 500, "busy"})
        fails("sent", function() request:SendWebRequest() end)
    )");
}

// Fields are given as a list of pairs, with b before a, so sorting them by name would show in the
// body. A pair that lacks its value raises an error and sends nothing, hence the single request
// counted below.
TEST_F(WebRequestFromLua, AScriptPostsAFormOfFieldsInOrder) {
    TestServer server([](const TestServer::Request&, int) { return TestServer::Reply{.body = "ok"}; });
    Set("url", server.url("/form"));
    Run(R"(
        local request = Engine.WebRequest.Post(url, {{"b", "2"}, {"a", "1&"}})
        request:SendWebRequest()
        assert(await(function() return request.isDone end), "the request did not end")
        fails("elements", function() Engine.WebRequest.Post(url, {{"a"}}) end)
    )");
    ASSERT_EQ(server.requests().size(), 1u);
    EXPECT_EQ(server.requests()[0].body, "b=2&a=1%26");
}

}  // namespace
