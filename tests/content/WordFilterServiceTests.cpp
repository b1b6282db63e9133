/*
 * Checks the word filter, which masks listed words in a text. Scripts first load the list from a
 * packaged bundle through the asset service. The later tests need no package: they call BuildFrom
 * directly, which builds the matcher on the worker pool, and check queries during a rebuild and
 * the memory held after many.
 */
#include <malloc.h>

#include <string>
#include <vector>

#include "ContentFixture.h"
#include "content/WordFilterService.h"
#include "engine/base/WorkerPool.h"

using testing::HasSubstr;
using XFramework::Service::WordFilterService;

namespace {

class WordFilter : public Testing::ContentTest {
protected:
    explicit WordFilter(bool withList = true) {
        // Written on Windows, with a blank line, a line of spaces and a mark before the text.
        if (withList) Bundle("textassets", {{"dirtywords.txt", "\xEF\xBB\xBF坏词\r\nbad\r\n\r\n   \r\n  脏话  \r\n"}});
        // Keeps the bundle table from being empty when the list is left out. Without a table, the
        // service would not finish its start.
        Bundle("other", {{"Note.txt", "note"}});
        Package();
        Start();
        Run("W = XFramework.Service.WordFilterService");
    }
};

class WordFilterWithoutList : public WordFilter {
protected:
    WordFilterWithoutList() : WordFilter(false) {}
};

TEST_F(WordFilter, MasksTheListedWordsOnceTheListHasLoaded) {
    // A mask has one star per character, not per byte: 坏词 takes six bytes in UTF-8 and becomes two
    // stars. Until the list has loaded, queries find nothing and return the text as it was.
    Run(R"(
        local F = W.Instance
        same(F.servicename, "WordFilterService")
        same(rawequal(F, W.Instance), true)
        local text = "a bad 坏词, 脏话!"
        same(F:HasDirtyWord(text), false)
        same(F:ReplaceWorld(text), text)

        F:Init()
        waitfor(function() return F:HasDirtyWord(text) end)
        same(F:ReplaceWorld(text), "a *** **, **!")
        -- Lines are trimmed, and blank ones match nothing.
        same(F:HasDirtyWord("bad\r"), true)
        same(F:HasDirtyWord(" "), false)
        same(F:HasDirtyWord(""), false)
        same(F:ReplaceWorld("clean"), "clean")

        -- One made by hand is a service of its own, with nothing loaded.
        local own = W()
        same(own:HasDirtyWord(text), false)
        own:BuildFrom("clean")
        waitfor(function() return own:HasDirtyWord("clean") end)
        same(own:HasDirtyWord(text), false)
    )");
}

TEST_F(WordFilterWithoutList, StaysEmptyWhenTheListCannotBeLoaded) {
    // The load gets ten frames to fail; after that, queries must still answer as with an empty
    // list.
    Run(R"(
        W.Instance:Init()
        step(10)
        same(W.Instance:HasDirtyWord("bad"), false)
        same(W.Instance:ReplaceWorld("bad"), "bad")
    )");
    EXPECT_THAT(Testing::TakeErrors(), testing::Contains(HasSubstr("textassets")));
}

TEST(WordFilterBuild, AQueryDuringARebuildSeesNoWordsOrAllOfThem) {
    WordFilterService service;
    std::string list;
    // A long list makes the build take time, so that queries can fall into it.
    for (int i = 0; i < 5000; ++i) list += "word" + std::to_string(i) + "\n";
    list += "first\nlast\n";
    const std::string text = "the first and the last";
    const std::string masked = "the ***** and the ****";
    for (int build = 0; build < 20; ++build) {
        service.BuildFrom(list);
        for (int query = 0; query < 50; ++query) {
            const std::string seen = service.ReplaceWorld(text);
            // Masking just one of the two words, as in "the ***** and the last", would mean that a
            // query saw a half-built matcher.
            ASSERT_TRUE(seen == text || seen == masked) << seen;
        }
    }
    // Builds may still be running after the loop, so the final result is checked once the pool has
    // none left.
    Engine::WorkerPool::WaitUntilIdle();
    EXPECT_EQ(service.ReplaceWorld(text), masked);
    EXPECT_TRUE(service.HasDirtyWord("word4999"));
}

TEST(WordFilterBuild, ARebuildFreesTheMatcherThatItReplaced) {
    WordFilterService service;
    const std::string list = "first\nlast\n";
    // Waiting here makes the new matcher current before the next build or measurement. A failed
    // ASSERT leaves this lambda, not the whole test.
    const auto rebuild = [&] {
        service.BuildFrom(list);
        Engine::WorkerPool::WaitUntilIdle();
        ASSERT_TRUE(service.HasDirtyWord("last"));
    };
    // The first build comes before the measurement, so the starting figure already includes one
    // live matcher.
    rebuild();
    // Each matcher takes about a megabyte, so keeping the old ones would show at once. Sanitizers count elsewhere.
    const auto inUse = [] {
        const struct mallinfo2 info = mallinfo2();
        // glibc serves large blocks by mmap and counts them apart from the heap, so both figures
        // are added.
        return info.uordblks + info.hblkhd;
    };
    const size_t before = inUse();
    for (int build = 0; build < 30; ++build) rebuild();
    // The limit is 4 MiB of growth, while thirty matchers kept at about a megabyte each would add
    // some 30.
    EXPECT_LT(inUse(), before + (4 << 20));
}

}  // namespace
