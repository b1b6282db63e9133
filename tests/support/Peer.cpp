/*
 * Runs a Python script as a child process that serves as the other end of a connection. The
 * constructor starts it with its output on a pipe and returns only after the first line has named
 * the port. From then on the child reports through seen.txt in its own folder, which Seen and
 * WaitToSee read. The destructor stops the child.
 */
#include "support/Peer.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <thread>

#include "engine/base/Error.h"
#include "support/Testing.h"

extern char** environ;

namespace Testing {
namespace {

/// Reads the peer's first line, which names its port.
int ReadPort(int output) {
    std::string line;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (line.find('\n') == std::string::npos) {
        pollfd ready{output, POLLIN, 0};
        if (std::chrono::steady_clock::now() > deadline || poll(&ready, 1, 100) < 0) break;
        char chunk[64];
        if (ready.revents == 0) continue;
        const ssize_t count = read(output, chunk, sizeof chunk);
        if (count <= 0) break;
        line.append(chunk, static_cast<size_t>(count));
    }
    if (!line.starts_with("port ")) throw Engine::Error("the peer did not start: '{}'", line);
    return std::stoi(line.substr(5));
}

}  // namespace

Peer::Peer(Mode mode) : m_mode(mode) {
    // Numbers the folders, so that peers made by one process do not share a seen.txt.
    static int made = 0;
    m_folder = ScratchFolder() + "/peer" + std::to_string(++made);
    std::filesystem::create_directories(m_folder);

    std::vector<std::string> arguments{XF_PEER_PYTHON, XF_PEER_SCRIPT, mode == Mode::Silent ? "silent" : "talk",
                                       m_folder + "/seen.txt"};
    if (mode == Mode::Secure) arguments.push_back(m_folder);
    // These pointers lead into the strings of `arguments`, which must stay unchanged until the
    // spawn. The list has to end with a null.
    std::vector<char*> argv;
    argv.reserve(arguments.size() + 1);
    for (std::string& each : arguments) argv.push_back(each.data());
    argv.push_back(nullptr);

    int pipe[2];
    // Close-on-exec keeps both pipe ends out of the child, except for the copy made as its
    // standard output.
    if (pipe2(pipe, O_CLOEXEC) != 0) throw Engine::Error("cannot make a pipe for the peer");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipe[1], STDOUT_FILENO);
    const int failure = posix_spawn(&m_pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // With this copy open, the pipe would never report its end if the child died early.
    close(pipe[1]);
    if (failure != 0) {
        close(pipe[0]);
        throw Engine::Error("cannot start the peer: {}", std::strerror(failure));
    }
    try {
        m_port = ReadPort(pipe[0]);
    } catch (...) {
        // The destructor does not run when a constructor throws, so the child is stopped and
        // reaped here.
        close(pipe[0]);
        kill(m_pid, SIGKILL);
        waitpid(m_pid, nullptr, 0);
        throw;
    }
    close(pipe[0]);
}

Peer::~Peer() {
    kill(m_pid, SIGTERM);
    // Collects the exit status, so that no zombie process stays behind.
    waitpid(m_pid, nullptr, 0);
}

std::string Peer::Url(std::string_view host) const {
    return std::string(m_mode == Mode::Secure ? "wss://" : "ws://") + std::string(host) + ":" + std::to_string(m_port) +
           "/game";
}

// Gives an empty list while the file does not exist yet.
std::vector<std::string> Peer::Seen() const {
    std::vector<std::string> lines;
    std::ifstream file(m_folder + "/seen.txt");
    for (std::string line; std::getline(file, line);) lines.push_back(line);
    return lines;
}

// Reads the whole file again on each try and accepts only a complete, equal line.
bool Peer::WaitToSee(std::string_view line) const {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < deadline) {
        const std::vector<std::string> seen = Seen();
        if (std::find(seen.begin(), seen.end(), line) != seen.end()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
}

// The port is left at zero, so the system picks a free one, and getsockname tells which. The
// socket never listens.
int Peer::ClosedPort() {
    const int probe = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (bind(probe, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
        getsockname(probe, reinterpret_cast<sockaddr*>(&address), &length) != 0)
        throw Engine::Error("cannot find a free port");
    close(probe);
    return ntohs(address.sin_port);
}

}  // namespace Testing
