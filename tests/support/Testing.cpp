/*
 * Runs a test program: main installs one global environment, which prepares the data folder,
 * listens to the log and registers the types before the tests, then checks for leftover errors,
 * quits the engine's frame and removes the scratch folder. The listener and the Take functions
 * share one list of entries. Taking removes what it returns, so a test that expects an error must
 * take it before the end.
 */
#include "support/Testing.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "engine/base/Application.h"
#include "engine/base/Files.h"
#include "engine/meta/RegisterTypes.h"
#include "engine/world/Frame.h"
#include "engine/world/RegisterTypes.h"

using Engine::LogType;

namespace Testing {
namespace {

struct Entry {
    LogType type;
    std::string text;
};

std::vector<Entry>& Entries() {
    static Engine::Immortal<std::vector<Entry>> entries;
    return *entries;
}

// Copies and erases by the same condition and keeps the others in order: from Log a, Error b, Log
// c, TakeErrors returns b and leaves a and c.
template <class Wanted>
std::vector<std::string> Take(Wanted wanted) {
    std::vector<std::string> taken;
    for (const Entry& entry : Entries()) {
        if (wanted(entry.type)) taken.push_back(entry.text);
    }
    std::erase_if(Entries(), [&](const Entry& entry) { return wanted(entry.type); });
    return taken;
}

class Surroundings : public testing::Environment {
    void SetUp() override {
        Engine::Application::persistentDataPath = ScratchFolder() + "/data";
        Engine::CreateFolder(Engine::Application::persistentDataPath);
        // Listens before the types are registered, so messages from the registration are kept too.
        Engine::Log::onEntry().AddListener([](const std::string& message, const std::string& trace, LogType type) {
            Entries().push_back({type, trace.empty() ? message : message + "\n" + trace});
        });
        Engine::RegisterBaseTypes();
        Engine::RegisterWorldTypes();
        RegisterTypes();
    }

    void TearDown() override {
        EXPECT_THAT(TakeErrors(), testing::IsEmpty()) << "the test left errors in the log";
        Engine::Frame::Quit();
        std::error_code ignored;
        std::filesystem::remove_all(ScratchFolder(), ignored);
    }
};

}  // namespace

void StepFrames(int count, double seconds) {
    for (int i = 0; i < count; ++i) Engine::Frame::Step(seconds);
}

// Checks before stepping, so a condition that already holds costs no frame. The deadline is in
// real time, whatever `seconds` gives the engine.
bool StepUntil(const Engine::Delegate<bool()>& done, double seconds) {
    using namespace std::chrono;
    const auto deadline = steady_clock::now() + 30s;
    while (!done()) {
        if (steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(500us);
        Engine::Frame::Step(seconds);
    }
    return true;
}

const std::string& ScratchFolder() {
    // Made once in a process; mkdtemp replaces the Xs in place, so `pattern` becomes the real
    // name.
    static const std::string folder = [] {
        std::string pattern = std::filesystem::temp_directory_path() / "xframework-test-XXXXXX";
        if (!mkdtemp(pattern.data())) throw Engine::Error("cannot create {}", pattern);
        return pattern;
    }();
    return folder;
}

std::vector<std::string> TakeLog() {
    return Take([](LogType) { return true; });
}

std::vector<std::string> TakeLog(LogType type) {
    return Take([&](LogType each) { return each == type; });
}

std::vector<std::string> TakeErrors() {
    return Take([](LogType type) { return type == LogType::Error || type == LogType::Exception; });
}

}  // namespace Testing

int main(int argc, char** argv) {
    testing::InitGoogleMock(&argc, argv);
    // GoogleTest deletes the environment itself, hence release().
    testing::AddGlobalTestEnvironment(std::make_unique<Testing::Surroundings>().release());
    return RUN_ALL_TESTS();
}
