/*
 * Checks downloads over a local test server, first as a DownloadSchedule stepped by the service,
 * then as the Lua coroutine waits for a request or an image. Answer picks the reply by path, and
 * each test steps frames until the callbacks have reported. Failed and stopped requests are
 * covered too.
 */
#include "core/CoroutineService.h"
#include "core/ScheduleService.h"
#include "engine/assets/Picture.h"
#include "support/LuaTest.h"
#include "support/WebServers.h"

using namespace Engine;
using Testing::TestServer;
using XFramework::Service::ScheduleService;
using XFramework::Service::Schedules::DownloadSchedule;

namespace {

TestServer::Reply Answer(const TestServer::Request& request, int) {
    if (request.path == "/missing") return {.status = 404, .body = "no"};
    if (request.path == "/picture") return {.body = Picture::Filled(3, 2, {10, 20, 30, 255}).EncodePng()};
    // Sends half of the promised 2000 bytes and then stalls, so this download stays open until the
    // client ends it.
    if (request.path == "/slow") return {.body = std::string(2000, 'x'), .cutAfter = 1000, .stall = true};
    return {.body = std::string(100000, 'y')};
}

TEST(DownloadSchedule, ReportsEachFrameAndHandsTheDownloadOverOnceItIsDone) {
    TestServer server(&Answer);
    ScheduleService::Init();
    std::vector<int64_t> bytes;
    std::vector<float> progress;
    // -1 means not handed over yet; 0 could be the size of an empty download.
    int64_t handed = -1;
    const int32_t sid = DownloadSchedule::Start(
        server.url("/file"), [&](int64_t count) { bytes.push_back(count); },
        [&](float fraction) { progress.push_back(fraction); },
        [&](WebRequest& download) { handed = static_cast<int64_t>(download.downloadHandler->data().size()); });
    EXPECT_EQ(sid, 1);
    ASSERT_TRUE(Testing::StepUntil([&] {
        ScheduleService::Update();
        return handed >= 0;
    }));
    EXPECT_EQ(handed, 100000);
    EXPECT_EQ(bytes.back(), 100000);
    EXPECT_EQ(progress.back(), 1);
    EXPECT_TRUE(std::ranges::is_sorted(bytes));
    // Two more passes must add no report.
    const size_t reports = bytes.size();
    ScheduleService::Update();
    ScheduleService::Update();
    EXPECT_EQ(bytes.size(), reports) << "a finished schedule leaves the list";
}

TEST(DownloadSchedule, DisposingItEndsTheDownload) {
    TestServer server(&Answer);
    ScheduleService::Init();
    const int32_t sid = DownloadSchedule::Start(server.url("/slow"), nullptr, nullptr, nullptr);
    // Waits until the server has the request, so that Abort meets a download under way and not one
    // still to be sent.
    ASSERT_TRUE(Testing::StepUntil([&] { return server.requests().size() == 1; }));
    ScheduleService::Abort(sid);
    // Abort only marks the schedule; this pass takes it off the list.
    ScheduleService::Update();
    ScheduleService::Dispose();
    Testing::StepFrames(2);
    EXPECT_EQ(server.requests().size(), 1u);
}

class WaitForWWW : public Testing::LuaTest {
protected:
    WaitForWWW() { Run("C = XFramework.Service.CoroutineService; C.Init()"); }
    TestServer server{&Answer};
};

// A 404 still calls back, with ProtocolError as its result. The stopped wait must not, which the
// comparison shows by `heard` having no "slow" entry.
TEST_F(WaitForWWW, CallsBackWithTheEndedRequestWhetherItSucceededOrNot) {
    Set("base", server.url(""));
    Run(R"(
        heard = {}
        C.WaitForWWW(base .. "/file", function(r) heard.file = {r.result, r.responseCode, #r.downloadHandler.text} end)
        C.WaitForWWW(base .. "/missing", function(r) heard.missing = {r.result, r.responseCode} end)
        local stopped = C.WaitForWWW(base .. "/slow", function() heard.slow = true end)
        C.StopCoroutin(stopped)
    )");
    ASSERT_TRUE(Testing::StepUntil([&] { return Eval<bool>("heard.file ~= nil and heard.missing ~= nil"); }));
    Run(R"(
        local R = Engine.WebRequest.Result
        same(heard, {file = {R.Success, 200, 100000}, missing = {R.ProtocolError, 404}})
    )");
}

// The texture is nil in two different cases: "/file" succeeds but its text cannot be decoded,
// while "/missing" fails as a request. The result or response code tells them apart. The picture's
// 3 by 2 pixels show that the answer itself was decoded.
TEST_F(WaitForWWW, AnImageWaitHandsOverTheAnswerAsATextureOrNoneWhenItIsNoPicture) {
    Set("base", server.url(""));
    Run(R"(
        heard = {}
        C.WaitForWWWImage(base .. "/picture", function(r, t) heard.picture = {r.result, t.width, t.height} end)
        C.WaitForWWWImage(base .. "/file", function(r, t) heard.text = {r.result, t == nil} end)
        C.WaitForWWWImage(base .. "/missing", function(r, t) heard.missing = {r.responseCode, t == nil} end)
    )");
    ASSERT_TRUE(Testing::StepUntil(
        [&] { return Eval<bool>("heard.picture ~= nil and heard.text ~= nil and heard.missing ~= nil"); }));
    Run(R"(
        local R = Engine.WebRequest.Result
        same(heard, {picture = {R.Success, 3, 2}, text = {R.Success, true}, missing = {404, true}})
    )");
    // Only the decoding failure is logged; a failed request is left for the callback to handle.
    const std::vector<std::string> errors = Testing::TakeErrors();
    ASSERT_EQ(errors.size(), 1u) << "only the answer that is no picture, not the failed one";
    EXPECT_THAT(errors[0], testing::HasSubstr("the answer is no picture"));
}

}  // namespace
