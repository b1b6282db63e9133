#pragma once

#include <string>
#include <vector>

// Helpers for starting local servers: every address is on loopback.
namespace Testing {

/// A port on loopback that was free a moment ago.
int FreePort();
/// Whether something accepts connections on the port.
bool Accepts(int port);
/// Starts a program found on the path, with the first argument as its name; its id.
int Spawn(std::vector<std::string> arguments);
/// Runs a program to its end; its wait status.
int RunToEnd(std::vector<std::string> arguments);

}  // namespace Testing
