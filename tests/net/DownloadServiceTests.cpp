/*
 * Drives the download service against web servers on this machine, from C++ first and through its
 * Lua binding at the end. Each test starts downloads, then steps frames until the service's own
 * lists show that the work is over. It then compares the files on disk, the reports to listeners,
 * the logged errors and the requests that the servers saw. The service is one shared instance with
 * static settings, so tests set the switches they depend on before they start a download. Partial
 * data lies beside the target in a file with ".temp" added to its name, and several tests prepare,
 * replace or remove that file.
 */
#include <dirent.h>

#include <filesystem>

#include "engine/base/Application.h"
#include "engine/base/Files.h"
#include "net/DownloadService.h"
#include "support/LuaTest.h"
#include "support/WebServers.h"

using namespace Engine;
using testing::ElementsAre;
using testing::HasSubstr;
using Testing::TestServer;
using XFramework::Service::DownloadService;

namespace {

using Reply = TestServer::Reply;
using Request = TestServer::Request;

// Gives each test a service, a target folder and a record of the completion reports. It reads the
// service's private lists directly, since they tell when work is left better than a count of
// callbacks does.
class Downloads : public testing::Test {
protected:
    // Init comes first because the tests reach the service through s_instance. The short interval
    // lets a failed download be tried again within a few frames. The listener captures this
    // fixture, so completions holds the reports of one test in the order they came, false for a
    // failed attempt and true for a finished file.
    Downloads() {
        DownloadService::Init();
        DownloadService::netcheckInterval = 0.05f;
        DownloadService::onComplete().AddListener([this](bool complete) { completions.push_back(complete); });
    }

    // Reachability is global to the application and some tests switch it off; without this a later
    // test would find itself offline and its downloads would not start.
    ~Downloads() override { Application::internetReachability = NetworkReachability::ViaLocalAreaNetwork; }

    std::string Target(const std::string& name) const { return folder + "/" + name; }
    DownloadService& service() const { return *DownloadService::s_instance; }
    // A download that failed and is due for another attempt still sits in one of the two lists, so
    // this becomes true only when nothing is left to retry. Waiting for the first completion
    // report would stop too early.
    bool Idle() const { return service().m_waitRequests.empty() && service().m_downloadingRequests.empty(); }

    std::string folder = Testing::ScratchFolder() + "/downloads";
    std::vector<bool> completions;
};

// The test leaves maxDownloading alone and relies on one download at a time.
TEST_F(Downloads, QueuedFilesArriveOneAfterAnotherWhole) {
    const std::string root = Testing::ScratchFolder() + "/root";
    // Sizes of 700000, 700001 and 700002 bytes and a different seed for each make the files
    // differ, so a swapped, cut or mixed download cannot pass as the right one. They are also
    // large enough to leave several frames in which an overlap could be seen.
    for (int i = 0; i < 3; ++i) WriteFile(root + "/" + std::to_string(i), Testing::PatternBytes(700000 + i, i));
    Testing::FileServer server(root);
    for (int i = 0; i < 3; ++i)
        DownloadService::Start(server.http("/" + std::to_string(i)), Target("f" + std::to_string(i)), 0);

    // Sampled inside the wait, once for each check, because the list is empty again by the time
    // the wait ends. A result of 1 shows both that downloads did run and that no two were seen
    // together.
    size_t most = 0;
    ASSERT_TRUE(Testing::StepUntil([&] {
        most = std::max(most, service().m_downloadingRequests.size());
        return Idle();
    }));
    EXPECT_EQ(most, 1u);
    EXPECT_THAT(completions, ElementsAre(true, true, true));
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(ReadFile(Target("f" + std::to_string(i))) == ReadFile(root + "/" + std::to_string(i))) << i;
        // The partial file must be gone once the target stands; one left behind could be taken up
        // by a later download to the same path.
        EXPECT_FALSE(FileExists(Target("f" + std::to_string(i)) + ".temp"));
    }
}

/// A server whose first answers go wrong in one way, and whose later ones are right.
struct Trouble {
    // Serves as the name of the target file and as the trace in failure messages, so it has to be
    // unique in the table and valid as a file name.
    const char* name;
    /// What lies in the partial file before the download.
    size_t partial;
    // Called for each request with the whole content and the number of the request to that server,
    // counted from 0. A row misbehaves for low numbers and answers properly from then on.
    std::function<Reply(const std::string& content, const Request& request, int index)> answer;
};

// Each row has its own server, content and target, so the rows can run side by side without
// disturbing one another. The test passes only if every target ends up byte for byte the same as
// its content.
TEST_F(Downloads, EveryTroubleEndsInTheWholeFileOnceTheServerHeals) {
    DownloadService::breakPointResume = true;
    // Six rows fit within eight places, so a row that is waiting to be tried again does not hold
    // up the others.
    DownloadService::maxDownloading = 8;
    // Answers as a correct server would, with the request at hand so that a Range header can be
    // honoured.
    const auto healed = [](const std::string& content, const Request& request) {
        return TestServer::Serve(content, request);
    };
    const std::vector<Trouble> troubles = {
        {"dropped connections", 0,
         [=](auto& content, auto& request, int index) {
             Reply reply = healed(content, request);
             // The first three answers break off early and the fourth runs to the end, so the file
             // has to be put together from several attempts.
             if (index < 3) reply.cutAfter = 100000;
             return reply;
         }},
        {"ranges ignored after a drop", 0,
         [=](auto& content, auto&, int index) {
             // The second answer carries the whole body although the request follows a drop.
             // Adding it to the 300000 bytes already there would give 1348576 bytes in place of
             // 1048576, so the client has to start the file over.
             return index == 0 ? Reply{.body = content, .cutAfter = 300000} : Reply{.body = content};
         }},
        {"error answers that heal", 0,
         [=](auto& content, auto& request, int index) {
             // These bodies are ordinary text with an error status. If they were written to the
             // partial file, the later good answer would be joined to a piece of HTML and the
             // comparison at the end would fail.
             if (index < 2) return Reply{.status = 404, .body = "<html>not found</html>"};
             if (index == 2) return Reply{.status = 500, .body = "<html>busy</html>"};
             return healed(content, request);
         }},
        {"a part from the wrong place", 0,
         [=](auto& content, auto& request, int index) {
             // The drop at 5000 bytes leaves a partial file, and the next answer has status 206
             // but a Content-Range that begins at 0. The status alone would suggest that the body
             // can be appended; only the header shows that it belongs elsewhere.
             if (index == 0) return Reply{.body = content, .cutAfter = 5000};
             if (index == 1)
                 return Reply{
                     .status = 206,
                     .headers = {{"Content-Range", fmt::format("bytes 0-{}/{}", content.size() - 1, content.size())}},
                     .body = content};
             return healed(content, request);
         }},
        {"a partial file that is whole already", SIZE_MAX,
         [=](auto& content, auto& request, int) { return healed(content, request); }},
        {"a partial file longer than the file", 1 << 21,
         [=](auto& content, auto& request, int) { return healed(content, request); }},
    };

    std::vector<std::unique_ptr<TestServer>> servers;
    std::vector<std::string> contents;
    // Each server's handler keeps a reference to its element of contents. Without the reserve, a
    // later push_back could move the strings and leave the earlier handlers with dangling
    // references, while their servers are already answering.
    contents.reserve(troubles.size());
    for (size_t i = 0; i < troubles.size(); ++i) {
        // Each content is 1048576 bytes with its own seed, from 10 upwards, so a file that got the
        // data of another row would be noticed.
        contents.push_back(Testing::PatternBytes(1 << 20, static_cast<unsigned>(i + 10)));
        const std::string& content = contents.back();
        const Trouble& trouble = troubles[i];
        servers.push_back(std::make_unique<TestServer>([&content, &trouble](const Request& request, int index) {
            return trouble.answer(content, request, index);
        }));
        const std::string target = Target(trouble.name);
        // SIZE_MAX is not a length here but marks the row whose partial file already holds the
        // entire content. Zero means that no partial file is written.
        if (trouble.partial == SIZE_MAX) {
            WriteFile(target + ".temp", content);
        } else if (trouble.partial) {
            // Seed 99 is used by no content, so any byte kept from this file shows up in the
            // comparison. The one row that comes here writes 2097152 bytes, twice the length of
            // the real file.
            WriteFile(target + ".temp", Testing::PatternBytes(trouble.partial, 99));
        }
        DownloadService::Start(servers.back()->url("/file"), target, 0);
    }
    ASSERT_TRUE(Testing::StepUntil([&] { return Idle(); }));
    for (size_t i = 0; i < troubles.size(); ++i) {
        SCOPED_TRACE(troubles[i].name);
        ASSERT_TRUE(FileExists(Target(troubles[i].name)));
        EXPECT_TRUE(ReadFile(Target(troubles[i].name)) == contents[i]);
    }
    // Only the successes are counted, one for each row, since failed attempts on the way may add
    // false entries whose number the test leaves open.
    EXPECT_EQ(std::ranges::count(completions, true), static_cast<long>(troubles.size()));
    EXPECT_THAT(servers[0]->requests().back().header("Range"), testing::Not("bytes=0-")) << "a drop resumes";
    // One request is enough to find that the partial file is complete; a second would mean that
    // the data was fetched again.
    EXPECT_EQ(servers[4]->requests().size(), 1u);
}

// Both rounds begin with the first 5000 of 20000 bytes in place. With resuming on, the last
// request asks for "bytes=5000-"; with it off, the old part is ignored and the request asks for
// "bytes=0-". The header is thus sent even for a download from the start. The targets differ, so
// the second round cannot profit from the first one's file.
TEST_F(Downloads, APartialFileIsResumedOnlyWhenDownloadsResume) {
    const std::string content = Testing::PatternBytes(20000);
    TestServer server([&](const Request& request, int) { return TestServer::Serve(content, request); });
    for (const bool resume : {false, true}) {
        DownloadService::breakPointResume = resume;
        const std::string target = Target(resume ? "resumed" : "restarted");
        WriteFile(target + ".temp", content.substr(0, 5000));
        DownloadService::Start(server.url("/file"), target, 0);
        ASSERT_TRUE(Testing::StepUntil([&] { return Idle(); }));
        EXPECT_TRUE(ReadFile(target) == content);
        EXPECT_EQ(server.requests().back().header("Range"), resume ? "bytes=5000-" : "bytes=0-");
    }
}

// The server fails for good here, so the wait is for a third request and not for an idle service,
// which would not come. The old target must survive, the HTML must not reach the partial file, and
// no completion may be reported while attempts go on.
TEST_F(Downloads, AnErrorAnswerNeverReplacesTheTarget) {
    TestServer server([](const Request&, int) { return Reply{.status = 404, .body = "<html>not found</html>"}; });
    WriteFile(Target("kept"), "old");
    DownloadService::Start(server.url("/file"), Target("kept"), 0);
    ASSERT_TRUE(Testing::StepUntil([&] { return server.requests().size() >= 3; }, 0.05)) << "it is tried again";
    EXPECT_EQ(ReadFile(Target("kept")), "old");
    EXPECT_EQ(ReadFile(Target("kept") + ".temp"), "");
    EXPECT_THAT(completions, testing::IsEmpty());
}

// A write error is provoked with /dev/full, a Linux device that can be opened but answers each
// write with "no space left".
TEST_F(Downloads, AFailedWriteFailsTheDownloadUntilTheDiskHasRoom) {
    DownloadService::breakPointResume = true;
    const std::string content = Testing::PatternBytes(300000);
    TestServer server([&](const Request& request, int) { return TestServer::Serve(content, request); });
    // The link is made before the service has touched the folder, so the folder has to be created
    // by hand first.
    CreateFolder(folder);
    std::filesystem::create_symlink("/dev/full", Target("file.temp"));
    DownloadService::Start(server.url("/file"), Target("file"), 0);
    // A second request proves that the first attempt ended in failure and was followed by another.
    ASSERT_TRUE(Testing::StepUntil([&] { return server.requests().size() >= 2; }));
    EXPECT_THAT(Testing::TakeErrors(), testing::Contains(HasSubstr("download error!")));
    EXPECT_FALSE(FileExists(Target("file")));

    // Removes the link and not the device, so that a following attempt can create a regular file
    // under the same name.
    std::filesystem::remove(Target("file.temp"));
    ASSERT_TRUE(Testing::StepUntil([&] { return Idle(); }));
    // More attempts may have failed before the link was gone; their errors are expected and are
    // cleared here.
    Testing::TakeErrors();
    EXPECT_TRUE(ReadFile(Target("file")) == content);
}

// The file is removed in the gap between the last byte and the move to the target. The listener
// acts only while the server has seen a single request, so the second attempt is left in peace.
// Should the last report come twice, the second removal finds nothing and does no harm, as remove
// does not throw for a missing path.
TEST_F(Downloads, APartialFileThatVanishesFailsTheDownloadWhichIsThenTriedAgain) {
    const std::string content = Testing::PatternBytes(300000);
    TestServer server([&](const Request& request, int) { return TestServer::Serve(content, request); });
    DownloadService::onProgress().AddListener([&](int64_t total, int64_t downloaded) {
        if (downloaded == total && server.requests().size() == 1) std::filesystem::remove(Target("file.temp"));
    });
    DownloadService::Start(server.url("/file"), Target("file"), 0);
    ASSERT_TRUE(Testing::StepUntil([&] { return Idle(); }));
    // This failure is reported to listeners as well as logged, and the retry then adds its own
    // report, so the order false, true is exact.
    EXPECT_THAT(completions, ElementsAre(false, true));
    EXPECT_THAT(Testing::TakeErrors(), ElementsAre("download error! temp file not found. - " + Target("file.temp")));
    EXPECT_TRUE(ReadFile(Target("file")) == content);
}

// The body length depends on the path: "/a" has 2 characters and gives 100002 bytes, "/bb" gives
// 100003 and "/ccc" gives 100004, together 300009.
TEST_F(Downloads, ABatchReportsEachFrameUntilItsLastFileHasCome) {
    TestServer server([](const Request& request, int) {
        return TestServer::Serve(Testing::PatternBytes(100000 + request.path.size()), request);
    });
    std::vector<std::tuple<std::string, int64_t, int64_t>> counts, bytes;
    DownloadService::onBatchCount().AddListener(
        [&](std::string name, int64_t total, int64_t done) { counts.emplace_back(name, total, done); });
    DownloadService::onBatchBytes().AddListener(
        [&](std::string name, int64_t total, int64_t done) { bytes.emplace_back(name, total, done); });
    // The sizes 1, 2 and 3 are deliberately far from the real lengths. This shows that the byte
    // total is the sum of the declared sizes, 6, while the bytes done are those that really came.
    DownloadService::Start({server.url("/a"), server.url("/bb"), server.url("/ccc")},
                           {Target("a"), Target("b"), Target("c")}, std::vector<int64_t>{1, 2, 3}, "sized");
    ASSERT_TRUE(Testing::StepUntil([&] { return service().m_batches.empty(); }));
    // The batch is already gone; the extra frames would bring out a report that came after the
    // last one.
    Testing::StepFrames(3);

    ASSERT_GE(counts.size(), 3u);
    // The first report comes before any file is done, so a listener can show 0 of 3 at once.
    EXPECT_EQ(counts.front(), std::make_tuple(std::string("sized"), int64_t{3}, int64_t{0}));
    EXPECT_EQ(counts.back(), std::make_tuple(std::string("sized"), int64_t{3}, int64_t{3}));
    EXPECT_TRUE(std::ranges::is_sorted(counts, {}, [](const auto& each) { return std::get<2>(each); }));
    // The count of finished files may not fall, and the full count is reported exactly once, so a
    // listener may treat 3 of 3 as the end of the batch.
    EXPECT_EQ(std::ranges::count_if(counts, [](const auto& each) { return std::get<2>(each) == 3; }), 1);
    EXPECT_EQ(bytes.size(), counts.size());
    EXPECT_EQ(bytes.back(), std::make_tuple(std::string("sized"), int64_t{6}, int64_t{300009}));

    bytes.clear();
    // Without sizes the total stays 0 while the bytes done still grow, so a listener must not
    // divide by the total unchecked. "/d" gives 100002 bytes.
    DownloadService::Start({server.url("/d")}, {Target("d")}, std::nullopt, "unsized");
    ASSERT_TRUE(Testing::StepUntil([&] { return service().m_batches.empty(); }));
    EXPECT_EQ(bytes.back(), std::make_tuple(std::string("unsized"), int64_t{0}, int64_t{100002}));
}

// The interval is raised to 1 so that the delay after the network's return can be measured in
// frames.
TEST_F(Downloads, OfflineNothingStartsAndTheWorkGoesOnWithinAnIntervalOfTheNetworksReturn) {
    TestServer server([](const Request& request, int) { return TestServer::Serve("content", request); });
    DownloadService::netcheckInterval = 1;
    Application::internetReachability = NetworkReachability::NotReachable;
    DownloadService::Start(server.url("/file"), Target("file"), 0);
    // Thirty frames of 0.1 cover three intervals, so a check of the network that let the download
    // through would have had its chance.
    Testing::StepFrames(30, 0.1);
    EXPECT_TRUE(server.requests().empty());

    Application::internetReachability = NetworkReachability::ViaCarrierData;
    int frames = 0;
    // The increment comes first and yields a nonzero number, so each check is counted whatever the
    // list holds. Twelve frames of 0.1 make one interval and two frames to spare.
    ASSERT_TRUE(Testing::StepUntil([&] { return ++frames && !service().m_downloadingRequests.empty(); }, 0.1));
    EXPECT_LE(frames, 12);
    ASSERT_TRUE(Testing::StepUntil([&] { return FileExists(Target("file")); }));
}

// Counts the descriptors that this process has open, which Linux lists as symbolic links. The
// listing itself needs one too, but it is part of both counts and drops out of their difference.
int OpenFiles() {
    int count = 0;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) count += entry.is_symlink() ? 1 : 0;
    return count;
}

// Being offline keeps the queue from moving, so the address, where nothing is expected to answer,
// is not contacted and the waiting requests can be counted exactly.
TEST_F(Downloads, ManyQueuedFilesHoldNoFileOpenAndAnUnwritableTargetFailsAtOnce) {
    Application::internetReachability = NetworkReachability::NotReachable;
    const int before = OpenFiles();
    for (int i = 0; i < 10000; ++i) DownloadService::Start("http://127.0.0.1:1/x", Target(std::to_string(i)), 0);
    Testing::StepFrames(2);
    // With one open file for each request the difference would be near 10000, beyond what many
    // systems allow a process. A few are tolerated for whatever else the process opens meanwhile.
    EXPECT_LT(OpenFiles() - before, 5);
    // The partial file is created as soon as the download is queued, which is how a bad target can
    // be refused by Start itself.
    EXPECT_TRUE(FileExists(Target("9999.temp")));

    WriteFile(Target("plain"), "a file, not a folder");
    // "plain" is a regular file, so nothing can be created beneath it, and the caller learns this
    // by an exception and not by a later report.
    EXPECT_THROW(DownloadService::Start("http://127.0.0.1:1/x", Target("plain/file"), 0), Error);
    // The first target is good and the second is not; the batch must be refused as a whole. The
    // next call gives one address and no path, and is refused for the mismatch. The queue still
    // holds exactly 10000 requests afterwards and no batch, so neither call left anything behind.
    EXPECT_THROW(DownloadService::Start({"http://127.0.0.1:1/x", "http://127.0.0.1:1/y"},
                                        {Target("fine"), Target("plain/file")}, std::nullopt, "batch"),
                 Error);
    EXPECT_THROW(DownloadService::Start({"http://127.0.0.1:1/x"}, {}, std::nullopt, "batch"), Error);
    EXPECT_EQ(service().m_waitRequests.size(), 10000u);
    EXPECT_TRUE(service().m_batches.empty());
}

// Does its own Init from a script, and keeps the service in the global D for the scripts of the
// tests.
class DownloadsFromLua : public Testing::LuaTest {
protected:
    DownloadsFromLua() { Run("D = XFramework.Service.DownloadService; D.Init(); D.netcheckInterval = 0.05"); }
};

// The default reply has an empty body, so total and downloaded are both 0 and the download must
// still end.
TEST_F(DownloadsFromLua, HandlersGivenToStartReplaceTheOthersAndAnEmptyFileCompletesAtOnce) {
    TestServer server([](const Request&, int) { return Reply{}; });
    Set("url", server.url("/empty"));
    Set("path", Testing::ScratchFolder() + "/empty.bin");
    // The listener added earlier stays silent because Start with handlers drops those already
    // there. The one progress report is {0, 0}. Deleting functions that were never added is
    // accepted without an error, and deleting the two real handlers works because the script
    // passes the same function values again.
    Run(R"(
        local earlier = false
        D.onProgress:AddListener(function() earlier = true end)
        local progress, done = {}, nil
        local function onProgress(total, downloaded) progress[#progress + 1] = {total, downloaded} end
        local function onComplete(complete) done = complete end
        D.Start(url, path, onProgress, onComplete, 0)
        assert(await(function() return done ~= nil end), "the download did not end")
        same({done, progress, earlier}, {true, {{0, 0}}, false})
        same(D.s_instance.servicename, "DownloadService")
        D.DeleteEvent(function() end, function() end)
        D.DeleteEvent(onProgress, onComplete)
        same(D.breakPointResume, false)
        same(D.maxDownloading, 1)
    )");
    EXPECT_EQ(ReadFile(Testing::ScratchFolder() + "/empty.bin"), "");
    // Neither the replaced listener nor the deleted ones remain on the C++ side.
    EXPECT_FALSE(DownloadService::onProgress().HasListeners());
    EXPECT_FALSE(DownloadService::onComplete().HasListeners());
}

// Builds batches and requests by hand, outside the queue, to check the fields that scripts can
// read.
TEST_F(DownloadsFromLua, ABatchAndItsRequestsAreReachedWhole) {
    TestServer server([](const Request&, int) { return Reply{.body = "abc"}; });
    Set("url", server.url("/file"));
    Set("folder", Testing::ScratchFolder());
    // The totals follow each addition: 3 and 4 make 7, a ready request of 9 makes 16, and one
    // built from its parts with 5 makes 21. Running an attempt moves the state from Wait through
    // Downloading to Success, and a second Download on the finished request raises an error.
    Run(R"(
        local B = XFramework.Service.DownloadBatch
        local batch = B({url, url}, {folder .. "/a", folder .. "/b"}, {3, 4}, "two")
        same({batch.name, batch.count, batch.size, #batch.requests}, {"two", 2, 7, 2})
        same(#B({url}, {folder .. "/c"}, nil, "unsized").requests, 1)
        local alone = XFramework.Service.DownloadRequest(url, folder .. "/e", 9)
        batch:AddRequest(alone)
        same({batch.count, batch.size, alone.downloadHandler.m_fileName}, {3, 16, "e"})
        local request = batch:AddRequest(url, folder .. "/d", 5)
        same({batch.count, batch.size, request.size, request.savePath}, {4, 21, 5, folder .. "/d"})
        same(request.downloadHandler.m_tempPath, folder .. "/d.temp")
        -- Totals that do not fit are held at the end of their range.
        batch.count = 2147483647
        batch:AddRequest(url, folder .. "/f", math.maxinteger)
        same({batch.count, batch.size}, {2147483647, math.maxinteger})
        request:Reset()
        same(request.state, XFramework.Service.Download.State.Wait)

        -- Not queued: running an attempt by hand fetches the file all the same.
        local service = D.s_instance
        same({#service.m_waitRequests, #service.m_downloadingRequests, #service.m_batches}, {0, 0, 0})
        same({service.m_netchecking, service.m_timer}, {false, 0})
        request:Download()
        assert(await(function() return request.state ~= XFramework.Service.Download.State.Downloading end))
        same(request.state, XFramework.Service.Download.State.Success)
        same(pcall(request.Download, request), false)
        same(request.downloadHandler.completed, true)
        request.downloadHandler:ErrorDispose()
    )");
    // The request declared 5 bytes and the server sent 3; the declared size only feeds the totals
    // and is not held against the file.
    EXPECT_EQ(ReadFile(Testing::ScratchFolder() + "/d"), "abc");
}

}  // namespace
