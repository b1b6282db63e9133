/*
 * Checks where a log entry goes, to standard error and to the event that listeners hear, and how
 * the filter, the switch and the calling thread decide it. Testing::TakeLog hands over the
 * messages raised since it was last called, so each check sees only its own. Filter and switch are
 * shared by all tests, so a test that changes them ends with everything let through again.
 */
#include "engine/base/Log.h"
#include "engine/base/WorkerPool.h"
#include "support/Testing.h"

using Engine::Log;
using Engine::LogType;
using testing::ElementsAre;
using testing::ElementsAreArray;
using testing::IsEmpty;

namespace {

void WriteOneOfEach() {
    // Each message is the number of its type, so a list of messages shows directly which types
    // passed.
    for (const LogType type : {LogType::Error, LogType::Assert, LogType::Warning, LogType::Log, LogType::Exception}) {
        Log::Write(type, std::to_string(static_cast<int>(type)));
    }
}

TEST(Log, EachEntryIsOneLineWithItsTypeFirst) {
    testing::internal::CaptureStderr();
    Log::Warning("two\nlines");
    Log::Info("{} + {}", 1, 2);
    Log::Exception(Engine::ScriptError("failed", "stack traceback:\n\tchunk:1"));
    // In print a newline becomes the two characters \n and a tab becomes a space, so that an entry
    // stays on one line. The event gets the text unchanged.
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "Warning: two\\nlines\nLog: 1 + 2\nException: failed\\nstack traceback:\\n chunk:1\n");
    EXPECT_THAT(Testing::TakeLog(), ElementsAre("two\nlines", "1 + 2", "failed\nstack traceback:\n\tchunk:1"));
}

TEST(Log, TheFilterPassesTheMoreSevereTypesAndAlwaysExceptions) {
    // Comparing numbers is not enough: with the filter at Warning (2), types 0 to 2 pass and 3
    // does not, yet Exception passes as 4.
    const std::pair<LogType, std::vector<std::string>> filters[] = {
        {LogType::Error, {"0", "4"}},
        {LogType::Assert, {"0", "1", "4"}},
        {LogType::Warning, {"0", "1", "2", "4"}},
        {LogType::Log, {"0", "1", "2", "3", "4"}},
    };
    for (const auto& [filter, passed] : filters) {
        Log::SetFilter(filter);
        WriteOneOfEach();
        EXPECT_THAT(Testing::TakeLog(), ElementsAreArray(passed)) << "filter " << static_cast<int>(filter);
    }
    EXPECT_EQ(Log::filter(), LogType::Log);
}

TEST(Log, TheSwitchStopsEverything) {
    // Unlike the filter, the switch holds back exceptions too.
    Log::SetEnabled(false);
    testing::internal::CaptureStderr();
    WriteOneOfEach();
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_THAT(Testing::TakeLog(), IsEmpty());
    Log::SetEnabled(true);
    Log::Info("back");
    EXPECT_THAT(Testing::TakeLog(), ElementsAre("back"));
}

TEST(Log, OnlyTheMainThreadRaisesTheEvent) {
    testing::internal::CaptureStderr();
    Engine::WorkerPool::Run([] { Log::Error("from a worker"); });
    // The worker must have finished before the captured output is read, or its line could be
    // missing.
    Engine::WorkerPool::WaitUntilIdle();
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Error: from a worker\n");
    EXPECT_THAT(Testing::TakeLog(), IsEmpty());
}

TEST(Log, WhatAListenerWritesIsPrintedButNotRaised) {
    // If the listener's own entry were raised again, it would call itself without end. Its
    // exception is printed as well and does not reach the caller of Info.
    Log::onEntry().AddListener([](const std::string& message, const std::string&, LogType) {
        Log::Info("heard " + message);
        throw Engine::Error("deaf");
    });
    testing::internal::CaptureStderr();
    Log::Info("said");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Log: said\nLog: heard said\nException: deaf\n");
    EXPECT_THAT(Testing::TakeLog(), ElementsAre("said"));
}

}  // namespace
