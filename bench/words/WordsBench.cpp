#include <fmt/format.h>
#include <fmt/ranges.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <random>

#include "engine/assets/RegisterTypes.h"
#include "engine/base/Error.h"
#include "engine/base/Files.h"
#include "engine/base/Strings.h"
#include "support/Bench.h"
#include "util/WordsSearch.h"

// Finding the words of a long sensitive-word list in a long text, against the command-line tool that searches for
// fixed strings.
namespace {

constexpr int Words = 20'000;
constexpr size_t TextBytes = 10 << 20;

/// A few thousand Chinese characters and the ASCII letters, as players' names and chat hold them.
class Alphabet {
public:
    explicit Alphabet(std::mt19937& random) : m_random(random) {}

    std::string Character() {
        if (std::uniform_int_distribution(0, 9)(m_random) == 0) {
            return std::string(1, static_cast<char>(std::uniform_int_distribution('a', 'z')(m_random)));
        }
        std::string character;
        Engine::AppendCharacter(character, 0x4E00 + std::uniform_int_distribution(0, 2999)(m_random));
        return character;
    }

    std::string Word() {
        std::string word;
        for (int n = std::uniform_int_distribution(2, 4)(m_random); n > 0; --n) word += Character();
        return word;
    }

private:
    std::mt19937& m_random;
};

struct Corpus {
    std::vector<std::string> words;
    std::string text;
};

/// Lines of about eighty characters; now and then a listed word stands in one.
Corpus MakeCorpus() {
    std::mt19937 random(9);
    Alphabet alphabet(random);
    Corpus corpus;
    for (int i = 0; i < Words; ++i) corpus.words.push_back(alphabet.Word());
    size_t column = 0;
    while (corpus.text.size() < TextBytes) {
        if (std::uniform_int_distribution(0, 199)(random) == 0)
            corpus.text += corpus.words[std::uniform_int_distribution(0, Words - 1)(random)];
        else
            corpus.text += alphabet.Character();
        if (++column == 80) {
            corpus.text += '\n';
            column = 0;
        }
    }
    return corpus;
}

void FindAllInTenMegabytes(benchmark::State& state) {
    const Corpus corpus = MakeCorpus();
    const std::string folder = std::filesystem::temp_directory_path() / fmt::format("words-bench-{}", getpid());
    Engine::CreateFolder(folder);
    Engine::WriteFile(folder + "/words.txt", fmt::format("{}\n", fmt::join(corpus.words, "\n")));
    Engine::WriteFile(folder + "/text.txt", corpus.text);

    XFramework::WordsSearch search;
    const auto start = std::chrono::steady_clock::now();
    search.SetKeywords(corpus.words);
    const std::chrono::duration<double, std::milli> build = std::chrono::steady_clock::now() - start;

    size_t found = 0;
    // Not to /dev/null: there the tool stops at the first match.
    const std::string tool =
        fmt::format("LC_ALL=C grep -c -F -f '{0}/words.txt' '{0}/text.txt' > '{0}/count.txt'", folder);
    Bench::Compare(
        state, [&] { found = search.FindAll(corpus.text).size(); },
        [&] {
            if (std::system(tool.c_str()) != 0) throw Engine::Error("{} failed", tool);
        },
        Bench::Clock::Wall);
    state.counters["found"] = static_cast<double>(found);
    state.counters["build_ms"] = build.count();
    std::filesystem::remove_all(folder);
}

}  // namespace

void Bench::RegisterTypes() { Engine::RegisterAssetTypes(); }

BENCHMARK(FindAllInTenMegabytes)->Iterations(5)->Unit(benchmark::kMillisecond);
