// A large download against the command-line client on the same file from the same server: once with frames back to
// back, for speed and memory, and once at 60 frames a second, for the length of the frames.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "core/RegisterTypes.h"
#include "engine/assets/RegisterTypes.h"
#include "engine/base/Files.h"
#include "engine/web/RegisterTypes.h"
#include "engine/world/Frame.h"
#include "net/DownloadService.h"
#include "net/RegisterTypes.h"
#include "support/Bench.h"
#include "support/processes/Processes.h"

namespace {

using Clock = std::chrono::steady_clock;
using XFramework::Service::DownloadService;

// 536,870,912 bytes. The MiB figures in BackToBack use a literal 512, so the two must change
// together.
constexpr size_t FileSize = size_t{512} << 20;

/// The file and the server, made once for both runs.
struct Setting {
    // The order matters: the file and the configuration are on disk before nginx starts, and the
    // port accepts connections before anything asks for the file.
    Setting() {
        std::string pattern = std::filesystem::temp_directory_path() / "xframework-bench-XXXXXX";
        // mkdtemp replaces the X's in place, so it needs a writable string, which then holds the
        // real name.
        if (!mkdtemp(pattern.data())) std::abort();
        folder = pattern;
        Engine::CreateFolder(folder + "/root");
        {
            // The inner scope closes the stream, so the last bytes are written out before the
            // server can send them.
            std::ofstream file(folder + "/root/big.bin", std::ios::binary);
            std::string block(1 << 20, '\0');
            for (size_t i = 0; i < FileSize / block.size(); ++i) {
                // Changes one byte in 64 so that neighbouring blocks differ: block 1 gets 1, 65,
                // 129, 193 and then the same four again, the sum being cut to one byte.
                for (size_t j = 0; j < block.size(); j += 64) block[j] = static_cast<char>(i + j);
                file.write(block.data(), static_cast<std::streamsize>(block.size()));
            }
        }
        port = Testing::FreePort();
        // The unnamed stream closes at the end of the statement, before nginx reads the file.
        // Started as root, nginx would run its worker as an unprivileged user, who cannot enter a
        // folder that mkdtemp opens to its owner alone; hence the user line.
        std::ofstream(folder + "/nginx.conf")
            << (geteuid() == 0 ? "user root;\n" : "") << "worker_processes 1;\nerror_log " << folder
            << "/error.log;\npid " << folder << "/nginx.pid;\nevents { worker_connections 64; }\n"
            << "http { access_log off; sendfile on; client_body_temp_path " << folder << "/body;\n"
            << "  server { listen 127.0.0.1:" << port << "; root " << folder << "/root; } }\n";
        // With the daemon off, nginx stays in the foreground, so the process started here is the
        // one the destructor signals and waits for.
        server = Testing::Spawn(
            {"nginx", "-e", folder + "/error.log", "-p", folder, "-c", folder + "/nginx.conf", "-g", "daemon off;"});
        for (int waited = 0; !Testing::Accepts(port); ++waited) {
            if (waited == 1000) std::abort();  // ten seconds
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        DownloadService::Init();
    }
    ~Setting() {
        kill(server, SIGTERM);
        // Waits for nginx to end before the folder with its log and pid file is removed.
        waitpid(server, nullptr, 0);
        std::filesystem::remove_all(folder);
    }

    std::string url() const { return "http://127.0.0.1:" + std::to_string(port) + "/big.bin"; }

    std::string folder;
    int port = 0;
    int server = 0;
};

// Built on the first call, by whichever benchmark runs first, and torn down at program exit.
Setting& Shared() {
    static Setting setting;
    return setting;
}

double ResidentMiB() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        // The kernel gives the figure in kB: 204800 becomes 200. std::stod skips the blanks before
        // the number and stops at the unit.
        if (line.starts_with("VmRSS:")) return std::stod(line.substr(6)) / 1024;
    }
    return 0;
}

double Seconds(Clock::duration duration) { return std::chrono::duration<double>(duration).count(); }

double CurlSeconds(const Setting& setting) {
    const std::string target = setting.folder + "/by-curl.bin";
    const auto start = Clock::now();
    int status = 0;
    waitpid(Testing::Spawn({"curl", "-s", "-o", target, setting.url()}), &status, 0);
    const double seconds = Seconds(Clock::now() - start);
    std::filesystem::remove(target);
    return seconds;
}

/// Downloads the file through the service, calling `frame` for each frame until it has arrived.
template <class Frame>
void Download(const Setting& setting, Frame frame) {
    const std::string target = setting.folder + "/by-service.bin";
    bool done = false;
    // A listener left by an earlier call refers to that call's own `done`, which is gone, so it
    // must be dropped before the next download.
    DownloadService::onComplete().RemoveAllListeners();
    DownloadService::onComplete().AddListener([&](bool) { done = true; });
    DownloadService::Start(setting.url(), target, static_cast<int64_t>(FileSize));
    while (!done || !DownloadService::s_instance->m_downloadingRequests.empty()) frame();
    // The listener ignores the flag it is given; a file of the full size is what counts as success
    // here.
    if (std::filesystem::file_size(target) != FileSize) std::abort();
    std::filesystem::remove(target);
}

void BackToBack(benchmark::State& state) {
    const Setting& setting = Shared();
    double best = 1e9;
    double bestCurl = 1e9;
    double grown = 0;
    for ([[maybe_unused]] auto round : state) {
        bestCurl = std::min(bestCurl, CurlSeconds(setting));
        // Measured anew in each round, just before the download, so that growth counts from there
        // to the highest reading after a frame.
        const double before = ResidentMiB();
        double most = before;
        const auto start = Clock::now();
        Download(setting, [&] {
            Engine::Frame::Step(1.0 / 60);
            most = std::max(most, ResidentMiB());
        });
        best = std::min(best, Seconds(Clock::now() - start));
        grown = std::max(grown, most - before);
    }
    state.counters["curl_MiB_per_s"] = 512 / bestCurl;
    state.counters["ours_MiB_per_s"] = 512 / best;
    // Above 1 the service is faster: 0.5 s for curl against 0.4 s gives 1.25.
    state.counters["speed_ratio"] = bestCurl / best;
    state.counters["memory_growth_MiB"] = grown;
}

void SixtyFramesASecond(benchmark::State& state) {
    const Setting& setting = Shared();
    std::vector<double> frames;
    for ([[maybe_unused]] auto round : state) {
        auto next = Clock::now();
        Download(setting, [&] {
            // Counts on from the last deadline, not from now, so oversleeping does not add up.
            // After a frame that overruns, the next sleeps are shorter or return at once until the
            // schedule is met again.
            next += std::chrono::microseconds(16667);
            std::this_thread::sleep_until(next);
            const auto start = Clock::now();
            Engine::Frame::Step(1.0 / 60);
            frames.push_back(Seconds(Clock::now() - start) * 1000);
        });
    }
    std::ranges::sort(frames);
    state.counters["frames"] = static_cast<double>(frames.size());
    // Needs the sorted order. Of 300 frames it takes index 297, the third longest.
    state.counters["p99_frame_ms"] = frames[frames.size() * 99 / 100];
    state.counters["longest_frame_ms"] = frames.back();
}

BENCHMARK(BackToBack)->Iterations(2)->Unit(benchmark::kMillisecond);
BENCHMARK(SixtyFramesASecond)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

void Bench::RegisterTypes() {
    Engine::RegisterAssetTypes();
    Engine::RegisterWebTypes();
    XFramework::RegisterCoreTypes();
    XFramework::RegisterNetTypes();
}
