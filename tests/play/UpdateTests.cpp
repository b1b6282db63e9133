#include <csignal>

#include "engine/base/Files.h"
#include "play/ContentTest.h"

namespace {

using namespace std::chrono_literals;
using testing::Contains;
using testing::IsEmpty;

// The life of the content on a device: the first start, downloaded updates, a newer application over old data, and
// a hot fix while the game runs.
class UpdateTest : public Play::ContentTest {
protected:
    static std::string Data() { return Scratch("device"); }
    static std::string Downloaded() { return Data() + "/assets/bundles"; }

    /// The content's version and the words with which its main script starts.
    static void SetRelease(const std::string& version, const std::string& release) {
        Write("resources/Version.txt", version + "\n");
        std::string main = Engine::ReadFile(Source() + "/scripts/Basic/Main.lua");
        const std::string before = "local release = \"first release\"";
        main.replace(main.find(before), before.size(), "local release = \"" + release + "\"");
        Write("scripts/Basic/Main.lua", main);
    }

    static void PackRelease(const std::string& name, const std::string& version, const std::string& release) {
        ResetSource();
        SetRelease(version, release);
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

}  // namespace
