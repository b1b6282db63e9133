/*
 * Runs the kept fuzz inputs as ordinary tests: the suite has one instance for each entry of
 * Fuzz::Readers, which walks the corpus folder of that name and hands every file's bytes to the
 * fuzz entry point.
 */
#include <filesystem>

#include "engine/base/Files.h"
#include "fuzz/Readers.h"
#include "support/Testing.h"

void Testing::RegisterTypes() { Fuzz::RegisterTypes(); }

namespace {

class Replay : public testing::TestWithParam<Fuzz::Reader> {};

// Each kept input of a reader, among them those that once found a fault, passes through it again.
TEST_P(Replay, EveryKeptInputIsReadOrRefusedWithAClearError) {
    const std::filesystem::path folder = std::filesystem::path(XF_FUZZ_CORPUS) / GetParam().name;
    ASSERT_TRUE(std::filesystem::is_directory(folder)) << folder;
    int count = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        const std::string bytes = Engine::ReadFile(entry.path().string());
        // An input without a first byte could not pick a reader, so the test stops here.
        ASSERT_FALSE(bytes.empty()) << entry.path();
        EXPECT_EQ(Fuzz::ReaderOf(static_cast<unsigned char>(bytes[0])).name, GetParam().name)
            << entry.path() << " is kept for another reader";
        SCOPED_TRACE(entry.path().string());
        EXPECT_EQ(LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()), 0);
        // Takes what this input logged, so that it is not left for the next one.
        Testing::TakeLog();
        ++count;
    }
    // An empty folder would otherwise pass with nothing read.
    EXPECT_GT(count, 0);
}

INSTANTIATE_TEST_SUITE_P(Readers, Replay, testing::ValuesIn(Fuzz::Readers),
                         [](const testing::TestParamInfo<Fuzz::Reader>& info) { return std::string(info.param.name); });

}  // namespace
