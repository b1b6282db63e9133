#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "support/Bench.h"

extern char** environ;

// How long a headless start of the sample takes to reach its first Lua frame, with `--step`, against a bare SDL2
// program that makes its OpenGL ES context and draws one empty frame; and how much memory the start has taken then.
namespace {

/// A program started with its standard error on a pipe. It is killed if it is still running at the end.
class Child {
public:
    explicit Child(std::vector<std::string> arguments) {
        int pipe[2];
        if (pipe2(pipe, O_CLOEXEC) != 0) throw std::runtime_error("no pipe");
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_adddup2(&actions, pipe[1], STDERR_FILENO);
        std::vector<char*> argv;
        argv.reserve(arguments.size() + 1);
        for (std::string& argument : arguments) argv.push_back(argument.data());
        argv.push_back(nullptr);
        const int failed = posix_spawn(&m_pid, argv[0], &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        close(pipe[1]);
        m_errors = pipe[0];
        if (failed) throw std::runtime_error("cannot start " + arguments[0]);
    }
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;
    ~Child() {
        if (m_pid > 0) {
            kill(m_pid, SIGKILL);
            Wait();
        }
        close(m_errors);
    }

    /// Reads standard error until a line begins with the text; false when the program ends first.
    bool WaitForLine(const std::string& start) {
        std::string pending;
        char buffer[4096];
        for (;;) {
            for (size_t end; (end = pending.find('\n')) != std::string::npos; pending.erase(0, end + 1)) {
                if (pending.compare(0, start.size(), start) == 0) return true;
            }
            const ssize_t got = read(m_errors, buffer, sizeof buffer);
            if (got <= 0) return false;
            pending.append(buffer, static_cast<size_t>(got));
        }
    }

    /// Ends the program and gives the most memory that it held, in MiB.
    double Stop() {
        kill(m_pid, SIGKILL);
        return Wait();
    }
    /// Waits for the program's own end; its status must be 0.
    void Finish() {
        Wait();
        if (m_status != 0) throw std::runtime_error("the program failed");
    }

private:
    double Wait() {
        rusage usage{};
        wait4(m_pid, &m_status, 0, &usage);
        m_pid = -1;
        return static_cast<double>(usage.ru_maxrss) / 1024;
    }

    pid_t m_pid = -1;
    int m_errors = -1;
    int m_status = -1;
};

/// A folder of this run's own, removed at its end.
class ScratchFolder {
public:
    ScratchFolder() {
        char pattern[] = "/tmp/xframework-boot-XXXXXX";
        if (!mkdtemp(pattern)) throw std::runtime_error("no scratch folder");
        path = pattern;
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    ~ScratchFolder() { std::filesystem::remove_all(path); }

    std::string path;
};

const std::string& Scratch() {
    static const ScratchFolder folder;
    return folder.path;
}

/// The sample, packed once with a key made for it.
std::string Package() {
    static const std::string package = [] {
        const std::string key = Scratch() + "/key.pem";
        const std::string made = Scratch() + "/sample.zip";
        if (std::system(("openssl genrsa -out " + key + " 1024 2>/dev/null").c_str()) != 0)
            throw std::runtime_error("openssl cannot make a key");
        Child packer({XF_PLAYER_PROGRAM, "pack", XF_SAMPLE_FOLDER, "--key", key, "--out", made});
        packer.Finish();
        return made;
    }();
    return package;
}

/// A fresh start each time: the persistent-data folder is new, as on a first launch.
double BootToFirstLuaFrame() {
    static int run = 0;
    const std::string data = Scratch() + "/data" + std::to_string(run++);
    Child player({XF_PLAYER_PROGRAM, "play", Package(), "--headless", "--step", "0.016", "--data", data});
    if (!player.WaitForLine("Log: Main:")) throw std::runtime_error("the sample never reached its Lua");
    return player.Stop();
}

void HeadlessBoot(benchmark::State& state) {
    Package();
    double memory = 0;
    Bench::Compare(
        state, [&] { memory = std::max(memory, BootToFirstLuaFrame()); },
        [] { Child({XF_BARE_FRAME_PROGRAM}).Finish(); }, Bench::Clock::Wall);
    state.counters["peak_MiB"] = memory;
}

}  // namespace

BENCHMARK(HeadlessBoot)->Iterations(10)->UseRealTime();

void Bench::RegisterTypes() {}
