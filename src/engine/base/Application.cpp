#include "engine/base/Application.h"

#include <spawn.h>
#include <sys/wait.h>

#include <array>
#include <thread>

#include "engine/base/Log.h"

extern char** environ;

namespace Engine {
namespace {

/// Starts the desktop's link opener with the URL as its only argument, and does not wait for it to finish.
void StartDesktopOpener(const std::string& url) {
    std::string program = "xdg-open";
    std::string argument = url;
    std::array<char*, 3> arguments{program.data(), argument.data(), nullptr};
    pid_t child = 0;
    if (posix_spawnp(&child, program.c_str(), nullptr, nullptr, arguments.data(), environ) != 0) {
        Log::Warning("Found no program to open \"{}\" with", url);
        return;
    }
    // The opener hands the link on and ends soon; reap it so that it leaves no zombie behind.
    std::thread([child] {
        int status = 0;
        waitpid(child, &status, 0);
    }).detach();
}

}  // namespace

void Application::OpenURL(const std::string& url) {
    // An opener would read a leading dash as one of its own options.
    if (url.empty() || url.front() == '-') {
        Log::Warning("Not a URL to open: \"{}\"", url);
        return;
    }
    if (urlOpener) {
        urlOpener(url);
        return;
    }
    StartDesktopOpener(url);
}

}  // namespace Engine
