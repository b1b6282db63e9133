#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/Log.h"

// Each test runs in a process of its own, with an empty world and a fresh persistent-data folder.
// A test fails when it leaves an error or an exception in the log that it has not taken.
namespace Testing {

/// Defined by each test program: registers the types that it uses beyond those of the engine's base and world.
void RegisterTypes();

void StepFrames(int count = 1, double seconds = 1.0 / 60);

/// Steps frames, with short real pauses, until other threads or processes have made `done` true.
/// False after 30 seconds.
[[nodiscard]] bool StepUntil(const Engine::Delegate<bool()>& done, double seconds = 1.0 / 60);

/// A folder that is removed after the test. The persistent-data folder is "data" inside it.
const std::string& ScratchFolder();

/// The messages written on the main thread since they were last taken.
std::vector<std::string> TakeLog();
std::vector<std::string> TakeLog(Engine::LogType type);
/// Errors and exceptions; an exception's traceback follows its message.
std::vector<std::string> TakeErrors();

}  // namespace Testing
