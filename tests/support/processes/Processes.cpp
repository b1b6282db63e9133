/*
 * Finds and probes loopback ports and runs child processes for the test servers. A port is only
 * looked up here, not held, and a spawned process is left to the caller to wait for, while
 * RunToEnd does both.
 */
#include "support/processes/Processes.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include "engine/base/Error.h"

extern char** environ;

namespace Testing {

int FreePort() {
    const int probe = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    // Port 0 lets the system choose; getsockname tells which port it chose.
    if (bind(probe, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        getsockname(probe, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        close(probe);
        throw Engine::Error("no free port");
    }
    close(probe);
    return ntohs(address.sin_port);
}

bool Accepts(int port) {
    const int probe = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    const bool accepted = connect(probe, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    close(probe);
    return accepted;
}

int Spawn(std::vector<std::string> arguments) {
    std::vector<char*> argv;
    argv.reserve(arguments.size() + 1);
    for (std::string& argument : arguments) argv.push_back(argument.data());
    // posix_spawnp needs a null after the last argument. The child gets this process's
    // environment.
    argv.push_back(nullptr);
    pid_t process = 0;
    if (posix_spawnp(&process, argv[0], nullptr, nullptr, argv.data(), environ) != 0)
        throw Engine::Error("cannot start {}", arguments[0]);
    return process;
}

int RunToEnd(std::vector<std::string> arguments) {
    int status = 0;
    // An exit code of 0 gives a status of 0; other results are decoded with macros such as
    // WEXITSTATUS.
    waitpid(Spawn(std::move(arguments)), &status, 0);
    return status;
}

}  // namespace Testing
