#include <csignal>
#include <random>
#include <thread>

#include "engine/base/Application.h"
#include "play/Program.h"
#include "saving/SaveFormat.h"
#include "support/Testing.h"
#include "util/FileUtils.h"

namespace {

using namespace std::chrono_literals;

// A process killed at any moment of a save leaves the save of before or the one that it was writing, each whole.
TEST(SaveKillTest, AKilledSaveLeavesTheOldOrTheNewSaveWhole) {
    constexpr int Kills = 200;
    const std::string data = Engine::Application::persistentDataPath;
    std::mt19937 random(std::random_device{}());
    std::uniform_int_distribution<int> moment(0, 15000);
    long last = 0;
    int advanced = 0;
    for (int kill = 0; kill < Kills; ++kill) {
        Play::Program writer({Play::SaveWriterProgram(), data});
        ASSERT_TRUE(writer.WaitForLine("saving")) << writer.Finish().text();
        std::this_thread::sleep_for(std::chrono::microseconds(moment(random)));
        writer.Signal(SIGKILL);
        const Play::Outcome outcome = writer.Finish();
        ASSERT_EQ(outcome.status, 128 + SIGKILL) << outcome.text();

        // Before the first save there is none, which is the old state too.
        const std::string save = XFramework::FileUtils::GetData(std::string(Saving::SaveName));
        const std::optional<long> generation = save.empty() && last == 0 ? 0 : Saving::ParseSave(save);
        ASSERT_TRUE(generation) << "after kill " << kill;
        ASSERT_GE(*generation, last) << "after kill " << kill;
        advanced += *generation > last;
        last = *generation;
    }
    // The kills must also land after saves have been done, not only in the first save of each run.
    EXPECT_GT(advanced, Kills / 10);
}

}  // namespace
