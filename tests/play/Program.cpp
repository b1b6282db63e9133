/*
 * Starts a program with its standard error on a pipe and turns what arrives there into lines.
 * ReadSome is the one place that reads the pipe; WaitForLine and Finish call it in short turns, so
 * that both can watch a deadline between reads. The lines gather in one outcome, so Finish also
 * returns those that an earlier WaitForLine has read. Finish reaps the process and clears its id,
 * which tells the destructor that nothing is left to kill.
 */
#include "play/Program.h"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <regex>

#include "engine/base/Error.h"

extern char** environ;

namespace Play {
namespace {

using Clock = std::chrono::steady_clock;

bool IsErrorLine(const std::string& line) {
    return line.starts_with("Error: ") || line.starts_with("Exception: ") || line.starts_with("Assert: ");
}

/// What the bridges write at start-up when the host application lacks their Java class.
bool IsMissingHostClassLine(const std::string& line) {
    // The first three alternatives match the start of a line, whatever follows. The last is tied
    // to the end as well, so a line with more text after its final colon still counts as an error.
    static const std::regex missing(
        "^Error: (Java 检查该类是否存在 :: |YDSDKMgr ==>Init :: 找不到 :: |"
        "AdGroMore AdBase ==>Init :: 找不到 :: |[A-Za-z]+ ==海外SDK 国内渠道请忽略此错误===>Init:$)");
    return std::regex_search(line, missing);
}

}  // namespace

std::vector<std::string> Outcome::errors() const {
    std::vector<std::string> found;
    for (const std::string& line : lines) {
        if (IsErrorLine(line) && !IsMissingHostClassLine(line)) found.push_back(line);
    }
    return found;
}

std::string Outcome::text() const {
    std::string all;
    for (const std::string& line : lines) all += line + "\n";
    return all;
}

Program::Program(const std::vector<std::string>& arguments) {
    int pipe[2];
    // Close-on-exec keeps both pipe ends out of the started program; the copy that dup2 makes on
    // its standard error lacks the flag and stays open.
    if (pipe2(pipe, O_CLOEXEC) != 0) throw Engine::Error("no pipe");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, pipe[1], STDERR_FILENO);
    std::vector<char*> argv;
    argv.reserve(arguments.size() + 1);
    // The pointers borrow the strings' memory, which outlives the spawn call.
    for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    const int failed = posix_spawnp(&m_pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // While this process held a write end, reading would never come to the end of the output.
    close(pipe[1]);
    m_errors = pipe[0];
    if (failed) {
        // No destructor runs for an object whose constructor throws, so the read end is closed
        // here.
        close(m_errors);
        throw Engine::Error("cannot start {}", arguments.at(0));
    }
}

Program::~Program() {
    // After Finish the id is -1, so a process that was already reaped is not signalled again.
    if (m_pid > 0) {
        kill(m_pid, SIGKILL);
        waitpid(m_pid, nullptr, 0);
    }
    if (m_errors >= 0) close(m_errors);
}

bool Program::ReadSome(std::chrono::milliseconds timeout) {
    pollfd wanted{m_errors, POLLIN, 0};
    // A time-out counts as still open; the caller decides whether to go on.
    if (poll(&wanted, 1, static_cast<int>(timeout.count())) <= 0) return true;
    char buffer[4096];
    const ssize_t size = read(m_errors, buffer, sizeof buffer);
    if (size <= 0) {
        // A last line without a newline is kept. Emptying the pending text stops a further call at
        // the end from adding it twice.
        if (!m_pending.empty()) m_outcome.lines.push_back(std::exchange(m_pending, {}));
        return false;
    }
    m_pending.append(buffer, static_cast<size_t>(size));
    // Only whole lines are taken: "ab\ncd" adds "ab" and leaves "cd" for the next read.
    for (size_t end; (end = m_pending.find('\n')) != std::string::npos; m_pending.erase(0, end + 1))
        m_outcome.lines.push_back(m_pending.substr(0, end));
    return true;
}

bool Program::WaitForLine(const std::string& text, std::chrono::seconds timeout) {
    const auto deadline = Clock::now() + timeout;
    for (bool open = true;;) {
        // The search position outlasts the call, so the next wait starts after the line found here
        // and one line cannot satisfy two waits.
        for (; m_searched < m_outcome.lines.size(); ++m_searched) {
            if (m_outcome.lines[m_searched].find(text) != std::string::npos) {
                ++m_searched;
                return true;
            }
        }
        // Checked after the search, so that lines from the final read are still looked at.
        if (!open || Clock::now() > deadline) return false;
        open = ReadSome(std::chrono::milliseconds(100));
    }
}

void Program::Signal(int signal) { kill(m_pid, signal); }

Outcome Program::Finish(std::chrono::seconds timeout) {
    const auto deadline = Clock::now() + timeout;
    // The output is drained before the wait, because a program blocked on a full pipe would never
    // exit. After a kill the loop goes on until the pipe ends.
    while (ReadSome(std::chrono::milliseconds(100))) {
        if (Clock::now() > deadline) kill(m_pid, SIGKILL);
    }
    int status = 0;
    waitpid(m_pid, &status, 0);
    m_pid = -1;
    // An exit with 3 gives 3; a death by SIGKILL, signal 9, gives 137.
    m_outcome.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return m_outcome;
}

Outcome Run(const std::vector<std::string>& arguments) { return Program(arguments).Finish(); }

const std::string& PlayerProgram() {
    static const std::string path = XF_PLAYER_PROGRAM;
    return path;
}

const std::string& SaveWriterProgram() {
    static const std::string path = XF_SAVE_WRITER_PROGRAM;
    return path;
}

const std::string& SampleFolder() {
    static const std::string path = XF_SAMPLE_FOLDER;
    return path;
}

}  // namespace Play
