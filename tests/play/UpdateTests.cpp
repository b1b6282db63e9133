#include <csignal>
#include <filesystem>
#include <random>
#include <thread>

#include "engine/base/Files.h"
#include "play/ContentTest.h"
#include "support/WebServers.h"

namespace {

using namespace std::chrono_literals;
using testing::Contains;
using testing::IsEmpty;

// The life of the content on a device: the first start, downloaded updates, a newer application over old data, and
// a hot fix while the game runs.
class UpdateTest : public Play::ContentTest {
protected:
    static std::string Downloaded() { return Data() + "/assets/bundles"; }

    /// The content's version and the words with which its main script starts.
    static void SetRelease(const std::string& version, const std::string& release) {
        Write("resources/Version.txt", version + "\n");
        std::string main = Engine::ReadFile(Source() + "/scripts/Basic/Main.lua");
        const std::string before = "local release = \"first release\"";
        main.replace(main.find(before), before.size(), "local release = \"" + release + "\"");
        Write("scripts/Basic/Main.lua", main);
    }

    /// Packs a release whose updater asks `server` for updates; without one it looks for none.
    static void PackRelease(const std::string& name, const std::string& version, const std::string& release,
                            const std::string& server = "") {
        ResetSource();
        SetRelease(version, release);
        if (!server.empty()) AddSetting("sample.updateServer", server);
        const Play::Outcome packed = Pack(Scratch(name + ".zip"), {"--update", Scratch(name)});
        ASSERT_EQ(packed.status, 0) << packed.text();
    }

    /// Lays an update into the downloaded-bundle folder as the game's downloads do: the version file comes last.
    static void LayUpdate(const std::string& name) {
        for (const auto& [path, bytes] : ReadFolder(Scratch(name))) {
            if (path != "Version.txt") Engine::WriteFile(Downloaded() + "/" + path, bytes);
        }
        Engine::WriteFile(Downloaded() + "/Version.txt", Engine::ReadFile(Scratch(name) + "/Version.txt"));
    }

    /// Plays until the game shows its menu, then quits as a person would. Frames with a fixed step run faster than
    /// the workers that open bundles, so a count of frames would not say how far the boot has come.
    static Play::Outcome PlayUntilTheMenu(const std::string& package) {
        Play::Program player(PlayArguments(Scratch(package + ".zip"), Data()));
        const bool shown = player.WaitForLine("Log: Main: menu Menu shown");
        player.Signal(SIGTERM);
        Play::Outcome outcome = player.Finish(10s);
        EXPECT_TRUE(shown) << outcome.text();
        return outcome;
    }

    static void ExpectStart(const Play::Outcome& outcome, const std::string& version, const std::string& release,
                            int start) {
        EXPECT_EQ(outcome.status, 0) << outcome.text();
        EXPECT_THAT(outcome.errors(), IsEmpty()) << outcome.text();
        EXPECT_THAT(outcome.lines, Contains("Log: Main: version " + version + " starts, " + release)) << outcome.text();
        EXPECT_THAT(outcome.lines, Contains("Log: Main: start " + std::to_string(start))) << outcome.text();
    }
};

TEST_F(UpdateTest, TheFirstStartRecordsThePackagedVersionAndStartsTheGame) {
    PackRelease("one", "1.202.1.0", "first release");
    const Play::Outcome outcome = PlayUntilTheMenu("one");
    ExpectStart(outcome, "1.202.1.0", "first release", 1);
    EXPECT_THAT(outcome.lines, Contains("Log: Main: ready"));
    EXPECT_THAT(outcome.lines.back(), testing::StartsWith("Log: Main: quits after "));
    EXPECT_EQ(Engine::ReadFile(Downloaded() + "/Version.txt"), "1.202.1.0\n");
}

// Downloaded content wins while the application stays the same; a newer application empties the downloaded folder
// and keeps the game's own saves.
TEST_F(UpdateTest, ACoverInstallDropsDownloadedContentAndKeepsTheSaves) {
    PackRelease("one", "1.202.1.0", "first release");
    PackRelease("patch", "1.202.1.1", "patched");
    PackRelease("two", "1.202.2.0", "second release");

    ExpectStart(PlayUntilTheMenu("one"), "1.202.1.0", "first release", 1);
    LayUpdate("patch");
    ExpectStart(PlayUntilTheMenu("one"), "1.202.1.1", "patched", 2);

    ExpectStart(PlayUntilTheMenu("two"), "1.202.2.0", "second release", 3);
    EXPECT_EQ(ReadFolder(Downloaded()), (Engine::ContentFiles{{"Version.txt", "1.202.2.0\n"}}));
}

// Files that arrive while the game runs are the ones in use once the game has asked for the reset.
TEST_F(UpdateTest, AHotFixRunsTheScriptsThatWereLaidInTheDownloadedFolder) {
    PackRelease("one", "1.202.1.0", "first release");
    PackRelease("fix", "1.202.1.1", "hot fix");

    Play::Program player(PlayArguments(Scratch("one.zip"), Data()));
    ASSERT_TRUE(player.WaitForLine("Log: Main: ready")) << player.Finish(10s).text();
    LayUpdate("fix");
    ASSERT_TRUE(player.WaitForLine("Log: Main: update 1.202.1.1 found, hot fix")) << player.Finish(10s).text();
    ASSERT_TRUE(player.WaitForLine("Log: Main: version 1.202.1.1 starts, hot fix")) << player.Finish(10s).text();
    ASSERT_TRUE(player.WaitForLine("Log: Main: menu Menu shown")) << player.Finish(10s).text();
    player.Signal(SIGTERM);
    const Play::Outcome outcome = player.Finish(10s);
    EXPECT_EQ(outcome.status, 0) << outcome.text();
    EXPECT_THAT(outcome.errors(), IsEmpty()) << outcome.text();
    EXPECT_THAT(outcome.lines, Contains("Log: Main: start 2"));
}

// The game's own updater, against an ordinary file server that offers what `pack --update` wrote.
class ServerUpdateTest : public UpdateTest {
protected:
    void SetUp() override {
        UpdateTest::SetUp();
        PackRelease("fix", "1.202.1.1", "from the server");
        server.emplace(Scratch("fix"));
        PackRelease("one", "1.202.1.0", "first release", server->http("/"));
    }

    /// Plays until the new version's main script has shown its menu.
    static Play::Outcome PlayUntilUpdated() {
        Play::Program player(PlayArguments(Scratch("one.zip"), Data()));
        const bool updated = player.WaitForLine("Log: Main: version 1.202.1.1 starts, from the server") &&
                             player.WaitForLine("Log: Main: menu Menu shown");
        player.Signal(SIGTERM);
        Play::Outcome outcome = player.Finish(10s);
        EXPECT_TRUE(updated) << outcome.text();
        EXPECT_EQ(outcome.status, 0) << outcome.text();
        EXPECT_THAT(outcome.errors(), IsEmpty()) << outcome.text();
        return outcome;
    }

    std::optional<Testing::FileServer> server;
};

TEST_F(ServerUpdateTest, TheGameDownloadsWhatItLacksLaysTheVersionLastAndRunsTheNewScripts) {
    const Play::Outcome outcome = PlayUntilUpdated();
    EXPECT_THAT(outcome.lines, Contains("Log: Update: version 1.202.1.1 found"));
    EXPECT_THAT(outcome.lines, Contains("Log: Update: version 1.202.1.1 laid in"));
    EXPECT_THAT(outcome.lines, Contains("Log: Main: update 1.202.1.1 found, hot fix"));
    // What the package holds already is not fetched again.
    const Engine::ContentFiles packaged = ReadFolder(Scratch("one"));
    for (const auto& [path, bytes] : ReadFolder(Scratch("fix"))) {
        if (path.starts_with("Bundles_en")) continue;
        if (Engine::FileExists(Downloaded() + "/" + path))
            EXPECT_EQ(Engine::ReadFile(Downloaded() + "/" + path), bytes) << path;
        else
            EXPECT_TRUE(packaged.contains(path)) << path << " was neither downloaded nor packaged";
    }

    // The next start runs the new version from the downloaded folder and finds nothing more to do.
    Play::Program again(PlayArguments(Scratch("one.zip"), Data()));
    ASSERT_TRUE(again.WaitForLine("Log: Update: up to date at 1.202.1.1")) << again.Finish(10s).text();
    again.Signal(SIGTERM);
    const Play::Outcome second = again.Finish(10s);
    EXPECT_THAT(second.lines, Contains("Log: Main: version 1.202.1.1 starts, from the server")) << second.text();
    EXPECT_THAT(second.errors(), IsEmpty()) << second.text();
}

TEST_F(ServerUpdateTest, WithoutAServerTheGameSaysSoAndPlaysOn) {
    server.reset();
    const Play::Outcome outcome = PlayUntilTheMenu("one");
    ExpectStart(outcome, "1.202.1.0", "first release", 1);
    EXPECT_THAT(outcome.lines, Contains(testing::StartsWith("Log: Update: no update server at ")));
}

// The table comes from the network: a file name in it that leads out of the downloaded-bundle folder stops the
// update before anything is downloaded.
TEST_F(ServerUpdateTest, ATableThatNamesAFileElsewhereIsRefused) {
    const std::string table = Engine::ReadFile(Scratch("fix/BundleInfoSet.txt"));
    const std::string hash = "\"HashCode\": \"";
    std::string hostile = table;
    hostile.replace(hostile.find(hash), hash.size(), hash + "../../../escaped");
    Engine::WriteFile(Scratch("fix/BundleInfoSet.txt"), hostile);
    Engine::WriteFile(Scratch("fix/escaped"), "not a bundle");

    Play::Program player(PlayArguments(Scratch("one.zip"), Data()));
    const bool refused =
        player.WaitForLine("Log: Update: the server's table names a file outside the bundle folder; playing on");
    player.Signal(SIGTERM);
    const Play::Outcome outcome = player.Finish(10s);
    EXPECT_TRUE(refused) << outcome.text();
    EXPECT_THAT(outcome.errors(), IsEmpty()) << outcome.text();
    // Where the downloaded-bundle folder and that name lead.
    EXPECT_FALSE(Engine::FileExists(Scratch("escaped")));
}

// Stopped at any moment of the update, the game starts again on a version that is whole, and finishes the update.
TEST_F(ServerUpdateTest, KilledAtAnyMomentTheGameBootsAgainAndFinishesTheUpdate) {
    std::mt19937 random(20261229);
    for (int round = 0; round < 20; ++round) {
        std::filesystem::remove_all(Data());
        {
            Play::Program player(PlayArguments(Scratch("one.zip"), Data()));
            ASSERT_TRUE(player.WaitForLine("Log: Main: ready")) << player.Finish(10s).text();
            // The update takes a few milliseconds from here: the kill falls before, inside or after it.
            std::this_thread::sleep_for(std::chrono::microseconds(random() % 8000));
            player.Signal(SIGKILL);
            player.Finish(10s);
        }
        PlayUntilUpdated();
        if (HasFailure()) return;
    }
}

}  // namespace
