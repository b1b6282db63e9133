/*
 * Runs the built player as a separate process and judges it from outside, by its exit status and
 * the lines that it writes to standard error. The tests that need their own game script write it,
 * pack it and only then run the player. Where the player runs to its end, Play::Run gives the
 * whole outcome at once; the signal test holds a Play::Program instead, because it must act while
 * the player is still running.
 */
#include <csignal>
#include <filesystem>

#include "engine/base/Files.h"
#include "play/ContentTest.h"

namespace {

using namespace std::chrono_literals;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::StartsWith;

class PlayTest : public Play::PackedTest {};

TEST_F(PlayTest, APackagePlaysItsFramesAndQuits) {
    const Play::Outcome outcome = Play::Run(PlayArguments(Package(), Data(), {"--frames", "30"}));
    EXPECT_EQ(outcome.status, 0) << outcome.text();
    EXPECT_THAT(outcome.errors(), IsEmpty()) << outcome.text();
    EXPECT_TRUE(Engine::FolderExists(Data()));
}

// The game's own quit ends the player once that frame is over, with the status that the game gave.
TEST_F(PlayTest, TheGameQuitsWithItsOwnStatus) {
    // The second call asks for 4, so a status of 3 shows that the first quit counts and a later
    // one does not replace it.
    Write("scripts/Basic/Main.lua", "print('leaving')\nEngine.Application.Quit(3)\nEngine.Application.Quit(4)\n");
    // The player is given the package and not the script folder, so the new script must be packed
    // before the run.
    ASSERT_EQ(Pack(Package()).status, 0);
    const Play::Outcome outcome = Play::Run(PlayArguments(Package(), Data()));
    EXPECT_EQ(outcome.status, 3) << outcome.text();
    EXPECT_THAT(outcome.lines, testing::Contains("Log: leaving"));
    EXPECT_THAT(outcome.errors(), IsEmpty()) << outcome.text();
}

// A data folder named from where the player starts is where the game's paths and file URLs lead.
TEST_F(PlayTest, ARelativeDataFolderGivesTheGameAbsolutePathsAndUrls) {
    Write("scripts/Basic/Main.lua", R"(
        print("data " .. XFramework.Platform.persistentDataPath)
        print("url " .. XFramework.Platform.persistentDataUrl)
        Engine.Application.Quit(0)
    )");
    ASSERT_EQ(Pack(Package()).status, 0);
    // The path is relative to this test's working directory, which the spawned player inherits, so
    // both mean the same folder. From /a/b, a data folder /a/data becomes ../data/.
    const std::string relative = std::filesystem::relative(Data()).string() + "/";
    // With an absolute path here the test would pass without showing anything about relative ones.
    ASSERT_FALSE(relative.starts_with('/'));
    const Play::Outcome outcome = Play::Run(PlayArguments(Package(), relative));
    EXPECT_EQ(outcome.status, 0) << outcome.text();
    EXPECT_THAT(outcome.lines, testing::Contains("Log: data " + Data() + "/")) << outcome.text();
    EXPECT_THAT(outcome.lines, testing::Contains("Log: url file://" + Data() + "/")) << outcome.text();
}

// Each ends before any frame with one line and a status that is not 0.
TEST_F(PlayTest, WrongArgumentsOrAnUnreadablePackageEndWithOneLine) {
    // Serves twice below: as a package that is no zip and as an input file that is no replay.
    Engine::WriteFile(Scratch("notes.txt"), "no zip");
    const std::string& program = Play::PlayerProgram();
    // Each case is a whole command line. Those that name Package() have one wrong option after it,
    // so the package is not what fails. The step 1e400 lies above the largest double, about
    // 1.8e308.
    const std::vector<std::string> cases[] = {
        {program},
        {program, "dance"},
        {program, "play"},
        {program, "play", Scratch("missing.zip"), "--headless"},
        {program, "play", Scratch("notes.txt"), "--headless"},
        {program, "play", Package(), "--headless", "--size", "0x960"},
        {program, "play", Package(), "--headless", "--size", "540"},
        {program, "play", Package(), "--headless", "--input", Scratch("missing.txt")},
        {program, "play", Package(), "--headless", "--input", Scratch("notes.txt")},
        {program, "play", Package(), "--headless", "--java", Scratch("classes")},
        {program, "play", Package(), "--headless", "--step", "0"},
        {program, "play", Package(), "--headless", "--step", "inf"},
        {program, "play", Package(), "--headless", "--step", "1e400"},
        {program, "play", Package(), "--headless", "--frames", "-1"},
        {program, "play", Package(), "--headless", "--frames", "many"},
        {program, "pack", Source(), "--out", Scratch("other.zip")},
    };
    for (const std::vector<std::string>& arguments : cases) {
        const Play::Outcome outcome = Play::Run(arguments);
        // Labels a failure with the command and the argument count, such as "play 6". The first
        // case has no arguments[1] to read, so its label is empty.
        const std::string shown = arguments.size() > 1 ? arguments[1] + " " + std::to_string(arguments.size()) : "";
        EXPECT_NE(outcome.status, 0) << shown;
        // One matcher in ElementsAre asks for exactly one line, so a further line of any kind
        // fails the case too.
        EXPECT_THAT(outcome.lines, ElementsAre(StartsWith("xframework: "))) << shown;
    }
}

// A signal ends the frames; the player then quits in order, as the game does: Lua hears of the quit last.
TEST_F(PlayTest, SigintAndSigtermQuitInOrder) {
    for (const int signal : {SIGINT, SIGTERM}) {
        Play::Program player(PlayArguments(Package(), Data()));
        // The signal must wait until the game's script runs. Finish in the message is called only
        // if the assertion fails, so it does not end the player on the good path.
        ASSERT_TRUE(player.WaitForLine("Log: Main: ready")) << player.Finish(10s).text();
        player.Signal(signal);
        const Play::Outcome outcome = player.Finish(10s);
        // A player that the signal itself had killed would give 130 for SIGINT or 143 for SIGTERM.
        EXPECT_EQ(outcome.status, 0) << outcome.text();
        EXPECT_THAT(outcome.errors(), IsEmpty()) << outcome.text();
        EXPECT_THAT(outcome.lines,
                    testing::Contains(signal == SIGINT ? "Log: Quitting on SIGINT" : "Log: Quitting on SIGTERM"));
        EXPECT_THAT(outcome.lines.back(), StartsWith("Log: Main: quits after ")) << outcome.text();
    }
}

}  // namespace
