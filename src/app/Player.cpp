#include "app/Player.h"

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>

#include "engine/assets/Package.h"
#include "engine/assets/Resources.h"
#include "engine/assets/SceneLoader.h"
#include "engine/base/Application.h"
#include "engine/base/Error.h"
#include "engine/base/Files.h"
#include "engine/base/Log.h"
#include "engine/base/Screen.h"
#include "engine/base/Strings.h"
#include "engine/base/Time.h"
#include "engine/base/WorkerPool.h"
#include "engine/host/Java.h"
#include "engine/input/FramePacer.h"
#include "engine/input/InputReplay.h"
#include "engine/input/Window.h"
#include "engine/render/Display.h"
#include "engine/world/Frame.h"

namespace XFramework {
namespace {

using Engine::Application;
using Engine::Error;
using Engine::Log;
using Clock = std::chrono::steady_clock;

constexpr std::string_view FirstScene = "First";

/// The signal that asked the player to quit, or 0.
std::atomic<int> quitSignal = 0;
static_assert(std::atomic<int>::is_always_lock_free, "read from a signal handler");

void OnQuitSignal(int signal) { quitSignal = signal; }

/// Catches SIGINT and SIGTERM while it lives, so that the frame loop can end in order.
class QuitSignals {
public:
    QuitSignals() {
        quitSignal = 0;
        struct sigaction action = {};
        action.sa_handler = &OnQuitSignal;
        sigemptyset(&action.sa_mask);
        sigaction(SIGINT, &action, &m_interrupt);
        sigaction(SIGTERM, &action, &m_terminate);
    }
    QuitSignals(const QuitSignals&) = delete;
    QuitSignals& operator=(const QuitSignals&) = delete;
    ~QuitSignals() {
        sigaction(SIGINT, &m_interrupt, nullptr);
        sigaction(SIGTERM, &m_terminate, nullptr);
    }

private:
    struct sigaction m_interrupt = {};
    struct sigaction m_terminate = {};
};

std::string_view SignalName(int signal) { return signal == SIGINT ? "SIGINT" : "SIGTERM"; }

const Clock::time_point& StartTime() {
    static const Clock::time_point start = Clock::now();
    return start;
}

double SecondsSinceStart() { return std::chrono::duration<double>(Clock::now() - StartTime()).count(); }

/// The device as the game sees it: an Android player whose application is the package.
void PresentAsAndroid(const PlayOptions& options) {
    Application::platform = Engine::RuntimePlatform::Android;
    Application::streamingAssetsPath.clear();
    // Absolute, as the package is: the game makes file URLs of it, where a relative path would read as a host.
    Application::persistentDataPath =
        std::filesystem::absolute(options.data.empty() ? Player::DefaultDataFolder() : options.data)
            .lexically_normal()
            .string();
    while (Application::persistentDataPath.size() > 1 && Application::persistentDataPath.ends_with('/'))
        Application::persistentDataPath.pop_back();
    Engine::CreateFolder(Application::persistentDataPath);
    // The package is the data path, from which the packaged-bundle URL is made: it must hold wherever it is read.
    Engine::Package::Open(std::filesystem::absolute(options.package).lexically_normal().string());
    if (!Engine::Resources::FindScene(FirstScene))
        throw Error("{} is no package to play: it has no scene {}", options.package, FirstScene);
}

/// The Java machine, with the host application's classes and the player's own, which lie beside the program.
void StartJava(const std::string& classPath) {
    // The machine would pass over an entry that is not there, and the host's classes would go missing unsaid.
    for (const std::string_view entry : Engine::Split(classPath, ':')) {
        const std::string path(entry);
        if (!path.empty() && !std::filesystem::exists(path)) throw Error("--java: {} does not exist", path);
    }
    std::error_code failed;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", failed);
    const std::filesystem::path own = program.parent_path() / "xframework.jar";
    if (failed || !std::filesystem::is_regular_file(own))
        throw Error("the player's Java classes are missing: {} is not there", own.string());
    Engine::Java::Start(classPath.empty() ? own.string() : classPath + ":" + own.string());
}

/// Frames run back to back with a fixed step, or in real time at the game's frame rate.
class FrameClock {
public:
    explicit FrameClock(std::optional<double> step) : m_step(step) {
        // With a fixed step, real time too is the sum of the frames, so that runs repeat exactly.
        if (!m_step) Engine::Time::SetClock(&SecondsSinceStart);
    }

    /// How long the next frame lasts, after waiting for its time to come. With a fixed step, what the worker threads
    /// are doing ends first, so that loads take the same frames in every run, however busy the machine is.
    double Next() {
        if (!m_step) return m_pacer.Wait(Application::targetFrameRate);
        Engine::WorkerPool::WaitUntilIdle();
        return *m_step;
    }

private:
    std::optional<double> m_step;
    Engine::FramePacer m_pacer;
};

/// A window on the screen, or none when there is no display to put one on; then the game plays headless.
std::unique_ptr<Engine::Window> OpenWindow(const PlayOptions& options) {
    try {
        auto window = std::make_unique<Engine::Window>(
            Engine::Window::Options{.title = "XFramework", .width = options.width, .height = options.height});
        Engine::Display::AttachWindow();
        return window;
    } catch (const Error& error) {
        Log::Warning("Playing headless: {}", error.what());
        return nullptr;
    }
}

/// One frame: what the window and the replay have for it, the frame itself, and then its picture in the window.
void StepFrame(double seconds, Engine::Window* window, Engine::InputReplay* replay) {
    // Closing the window is the game's quit, which takes effect once this frame has ended.
    if (window && !window->PumpEvents()) Application::Quit(0);
    if (replay) replay->PostForNextFrame();
    Engine::Frame::Step(seconds);
    if (window) {
        Engine::Display::Present(window->pixelWidth(), window->pixelHeight());
        window->Swap();
    }
}

/// Steps frames until one of the ends comes. The game's quit takes effect once its frame has ended.
void RunFrames(const PlayOptions& options, Engine::Window* window, Engine::InputReplay* replay) {
    FrameClock clock(options.step);
    for (long frame = 0; !options.frames || frame < *options.frames; ++frame) {
        if (const int signal = quitSignal) {
            Log::Info("Quitting on {}", SignalName(signal));
            return;
        }
        StepFrame(clock.Next(), window, replay);
        if (Application::quitStatus()) return;
    }
}

/// Writes the screen as it stands, whole or not at all. False, after one line in the log, when it cannot.
bool WriteScreenshot(const std::string& path) {
    try {
        Engine::AtomicFile file(path);
        file.Write(Engine::Display::ReadPixels().EncodePng());
        file.Commit();
        return true;
    } catch (const Error& error) {
        Log::Error("The screenshot is not written: {}", error.what());
        return false;
    }
}

}  // namespace

std::string Player::DefaultDataFolder() {
    const char* dataHome = std::getenv("XDG_DATA_HOME");
    if (dataHome && *dataHome == '/') return std::string(dataHome) + "/xframework";
    const char* home = std::getenv("HOME");
    if (!home || !*home) throw Error("neither XDG_DATA_HOME nor HOME is set; give the data folder with --data");
    return std::string(home) + "/.local/share/xframework";
}

int Player::Run(const PlayOptions& options) {
    const QuitSignals signals;
    Engine::Screen::Resize(options.width, options.height);
    PresentAsAndroid(options);
    if (options.java) StartJava(*options.java);
    std::optional<Engine::InputReplay> replay;
    if (!options.input.empty()) replay = Engine::InputReplay::Load(options.input);
    // The window outlives the quit, so that the last frame can still be read from its context.
    const std::unique_ptr<Engine::Window> window = options.headless ? nullptr : OpenWindow(options);
    Engine::SceneLoader::Load(FirstScene, Engine::LoadSceneMode::Single);
    RunFrames(options, window.get(), replay ? &*replay : nullptr);
    const bool shot = options.screenshot.empty() || WriteScreenshot(options.screenshot);
    Engine::Frame::Quit();
    const int status = Application::quitStatus().value_or(0);
    // A screenshot that was asked for and is missing is a failure, even when the game itself ended well.
    return status == 0 && !shot ? 1 : status;
}

}  // namespace XFramework
