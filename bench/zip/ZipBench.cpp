/*
 * Generates a tree of text files, packs it once, and hands Bench::Compare two ways of unpacking
 * that archive. Both work inside one TemporaryFolder but write to separate subfolders, so neither
 * meets the other's output. The folder lives as long as the benchmark function, and a shell
 * command that fails ends the run with an exception.
 */
#include <fmt/core.h>

#include <cstdlib>
#include <filesystem>
#include <random>

#include "engine/assets/RegisterTypes.h"
#include "engine/base/Error.h"
#include "engine/base/Files.h"
#include "support/Bench.h"
#include "util/ZipUtility.h"

// Unpacking a download of many small files, against the command-line tool that does the same, flat.
namespace {

constexpr int Files = 4000;

/// A folder of its own under the system's temporary folder, removed at the end.
class TemporaryFolder {
public:
    TemporaryFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "zip-bench-XXXXXX").string();
        if (!mkdtemp(pattern.data())) throw Engine::Error("cannot make a temporary folder");
        m_path = pattern;
    }
    // A copy would remove the same folder a second time, and while the other still used it.
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;
    ~TemporaryFolder() { std::filesystem::remove_all(m_path); }

    const std::string& path() const { return m_path; }

private:
    std::string m_path;
};

void Shell(const std::string& command) {
    if (std::system(command.c_str()) != 0) throw Engine::Error("{} failed", command);
}

/// Text-like files of a few kilobytes in a hundred folders, packed by the tool.
std::string MakeArchive(const std::string& root) {
    // A fixed seed, so repeated runs pack the same contents.
    std::mt19937 random(7);
    std::uniform_int_distribution<int> size(500, 8000);
    std::uniform_int_distribution<int> letter('a', 'z');
    for (int i = 0; i < Files; ++i) {
        std::string content;
        for (int n = size(random); static_cast<int>(content.size()) < n;) {
            content += fmt::format("line {} of file {}: ", content.size(), i);
            for (int k = 0; k < 20; ++k) content += static_cast<char>(letter(random));
            content += '\n';
        }
        // File 1234 goes to f034/file1234.txt. The full number keeps names unique across folders,
        // which flat unpacking needs.
        Engine::WriteFile(fmt::format("{}/files/f{:03}/file{:04}.txt", root, i % 100, i), content);
    }
    // The archive is written one level up, outside the tree being packed.
    Shell(fmt::format("cd '{}/files' && zip -q -r ../download.zip .", root));
    return root + "/download.zip";
}

void UnZipManySmallFiles(benchmark::State& state) {
    const TemporaryFolder folder;
    const std::string archive = MakeArchive(folder.path());
    const std::string ours = folder.path() + "/ours";
    const std::string tool = folder.path() + "/tool";
    int entries = 0;
    Bench::Compare(
        state,
        [&] {
            // Reset for each run, so the counter shows one run's entries, not a sum.
            entries = 0;
            XFramework::ZipUtility::UnZip(archive, ours, [&] { ++entries; });
        },
        [&] { Shell(fmt::format("unzip -q -o -j '{}' -d '{}'", archive, tool)); }, Bench::Clock::Wall);
    state.counters["entries"] = entries;
}

}  // namespace

void Bench::RegisterTypes() { Engine::RegisterAssetTypes(); }

BENCHMARK(UnZipManySmallFiles)->Iterations(5)->Unit(benchmark::kMillisecond);
