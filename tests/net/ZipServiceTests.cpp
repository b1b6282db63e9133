/*
 * Tests the extraction service from C++ and from Lua: small archives are written into the scratch
 * folder, and a callback collects the reports as (done, total) pairs. The first pair comes from
 * within the starting call and later ones as frames are stepped, so the tests step frames until
 * the last pair shows the end. Tests that need exact pairs before any progress block the worker
 * pool first.
 */
#include <latch>
#include <memory>
#include <utility>
#include <vector>

#include "engine/assets/Zip.h"
#include "engine/base/Files.h"
#include "engine/base/WorkerPool.h"
#include "net/ZipService.h"
#include "support/LuaTest.h"

using testing::ElementsAre;
using testing::HasSubstr;
using XFramework::Service::ZipService;
using Report = std::pair<int, int>;

namespace {

std::string Scratch(std::string_view name) { return Testing::ScratchFolder() + "/" + std::string(name); }

std::string MakeZip(std::string_view name, const std::vector<std::string>& entries) {
    const std::string path = Scratch(name);
    auto writer = Engine::New<Engine::ZipWriter>(path, 850);
    for (const std::string& entry : entries) writer->Add(entry, entry.ends_with('/') ? "" : "content of " + entry);
    writer->Finish();
    return path;
}

/// Keeps every worker busy until it is let go, so that an extraction waits for it.
class BusyWorkers {
public:
    // Each task counts down and then blocks, so the eight can only be running together on eight
    // threads. With fewer threads in the pool the wait below would not return; with more, some
    // would stay free for an extraction.
    BusyWorkers() {
        // The workers may still be leaving the latch when this object is gone, so they share it.
        for (int i = 0; i < Workers; ++i) {
            Engine::WorkerPool::Run([latches = m_latches] {
                latches->running.count_down();
                latches->release.wait();
            });
        }
        m_latches->running.wait();
    }
    ~BusyWorkers() { Release(); }
    void Release() {
        // A latch must not be counted below zero. The flag lets a test release early and the
        // destructor call this again.
        if (!m_released) m_latches->release.count_down();
        m_released = true;
    }

private:
    static constexpr int Workers = 8;
    struct Latches {
        std::latch running{Workers};
        std::latch release{1};
    };
    std::shared_ptr<Latches> m_latches = std::make_shared<Latches>();
    bool m_released = false;
};

class Unzipping : public testing::Test {
protected:
    Unzipping() { ZipService::Init(); }

    /// Starts an extraction whose reports go to the list.
    void Start(const std::string& zip, std::vector<Report>& reports, const std::string& target = "out") {
        // The callback holds a reference to the list, so the list must outlive the extraction's
        // last report.
        ZipService::Instance()->StartUnZip(zip, Scratch(target),
                                           [&reports](int done, int total) { reports.emplace_back(done, total); });
    }

    static bool EndsWith(const std::vector<Report>& reports, Report last) {
        return !reports.empty() && reports.back() == last;
    }
};

TEST_F(Unzipping, ReportsOnceAFrameFromTheCallUntilBothNumbersAgree) {
    const std::string zip = MakeZip("three.zip", {"a.txt", "b.txt", "c.txt"});
    std::vector<Report> reports;
    {
        // Blocked before the start, so that no entry can be done yet: the call gives {0, 3}, and
        // the two frames add one equal pair each. Leaving the scope lets the workers go.
        BusyWorkers busy;
        Start(zip, reports);
        EXPECT_THAT(reports, ElementsAre(Report{0, 3}));
        Testing::StepFrames(2);
        EXPECT_THAT(reports, ElementsAre(Report{0, 3}, Report{0, 3}, Report{0, 3}));
    }
    ASSERT_TRUE(Testing::StepUntil([&] { return EndsWith(reports, {3, 3}); }));
    for (size_t i = 1; i < reports.size(); ++i) {
        EXPECT_LE(reports[i - 1].first, reports[i].first);
        EXPECT_EQ(reports[i].second, 3);
    }
    const size_t count = reports.size();
    Testing::StepFrames(2);
    EXPECT_EQ(reports.size(), count);
    EXPECT_EQ(Engine::ReadFile(Scratch("out/c.txt")), "content of c.txt");
}

TEST_F(Unzipping, FolderEntriesCountAndEmptyArchivesEndAtOnce) {
    std::vector<Report> folder;
    std::vector<Report> empty;
    // A folder entry counts like a file: f/ and two files make 3. Without entries the first pair
    // is {0, 0}, whose numbers already agree, so no second report may follow.
    Start(MakeZip("folder.zip", {"f/", "f/a.txt", "f/b.txt"}), folder);
    Start(MakeZip("empty.zip", {}), empty, "other");
    EXPECT_THAT(empty, ElementsAre(Report{0, 0}));
    ASSERT_TRUE(Testing::StepUntil([&] { return EndsWith(folder, {3, 3}); }));
    EXPECT_THAT(empty, ElementsAre(Report{0, 0}));
}

TEST_F(Unzipping, TwoExtractionsReportEachOnTheirOwn) {
    std::vector<Report> one;
    std::vector<Report> two;
    BusyWorkers busy;
    Start(MakeZip("one.zip", {"a", "b"}), one, "one");
    Start(MakeZip("two.zip", {"c", "d", "e", "f"}), two, "two");
    Testing::StepFrames(1);
    EXPECT_THAT(one, ElementsAre(Report{0, 2}, Report{0, 2}));
    EXPECT_THAT(two, ElementsAre(Report{0, 4}, Report{0, 4}));
    busy.Release();
    ASSERT_TRUE(Testing::StepUntil([&] { return EndsWith(one, {2, 2}) && EndsWith(two, {4, 4}); }));
}

TEST_F(Unzipping, AFailedExtractionIsLoggedAndReportedOnceAndAnUnreadableArchiveIsThrown) {
    // The second entry's data no longer matches its checksum.
    const std::string zip = MakeZip("bad.zip", {"a.txt", "b.txt"});
    std::string bytes = Engine::ReadFile(zip);
    const size_t second = bytes.find("PK\3\4", 4);
    const auto u16 = [&](size_t at) {
        return static_cast<uint8_t>(bytes[at]) | static_cast<uint8_t>(bytes[at + 1]) << 8;
    };
    // A local header has 30 fixed bytes, with the name's length at 26 and the extra field's at 28;
    // the data follows both. For b.txt without an extra field this is second + 30 + 5 + 0 + 2.
    // Flipping bits in place leaves all lengths and offsets as they were.
    bytes[second + 30 + u16(second + 26) + u16(second + 28) + 2] ^= 0x55;
    Engine::WriteFile(zip, bytes);

    std::vector<Report> reports;
    Start(zip, reports);
    ASSERT_TRUE(Testing::StepUntil([&] { return !reports.empty() && reports.back().first == -1; }));
    EXPECT_EQ(reports.back(), Report(-1, 2));
    Testing::StepFrames(2);
    EXPECT_EQ(std::ranges::count(reports, Report(-1, 2)), 1);
    EXPECT_EQ(reports.back(), Report(-1, 2));
    EXPECT_THAT(Testing::TakeErrors(), ElementsAre(HasSubstr("cannot unzip " + zip)));

    // This failure reaches the caller as an exception from the starting call, unlike the one
    // above, which arrives as a report with -1.
    EXPECT_THROW(Start(Scratch("missing.zip"), reports), Engine::Error);
}

class UnzippingInLua : public Testing::LuaTest {};

TEST_F(UnzippingInLua, StartsFromTheServiceInstance) {
    Set("zip", MakeZip("lua.zip", {"a/", "a/x.txt"}));
    Set("target", Scratch("lua"));
    // The list of reports is a global, since later chunks read it; a local would end with this
    // script.
    Run(R"(
        local Z = XFramework.Service.ZipService
        Z.Init()
        same(Z.Instance.servicename, "ZipService")
        heard = {}
        Z.Instance:StartUnZip(zip, target, function(done, total) heard[#heard + 1] = {done, total} end)
        same(heard, {{0, 2}})
        fails("missing", function() Z.Instance:StartUnZip(target .. "/missing.zip", target, nil) end)
    )");
    ASSERT_TRUE(Testing::StepUntil([&] { return Eval<int>("heard[#heard][1]") == 2; }));
    Run("same(heard[#heard], {2, 2})");
}

}  // namespace
