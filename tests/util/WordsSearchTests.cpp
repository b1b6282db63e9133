/*
 * Tests WordsSearch, which finds many keywords in a text at once, against worked examples and
 * against a slow, plain search on random input. Results are turned into short strings, so that a
 * failure shows the keyword, its place and its number. A last test searches on one thread while
 * another keeps replacing the keywords.
 */
#include <fmt/format.h>
#include <fmt/ranges.h>

#include <algorithm>
#include <atomic>
#include <random>
#include <thread>

#include "engine/base/Error.h"
#include "engine/base/Strings.h"
#include "support/Testing.h"
#include "util/WordsSearch.h"

using namespace XFramework;
using testing::ElementsAre;

namespace {

/// A result as "keyword start..end #index".
std::string Show(const WordsSearchResult& result) {
    // A miss is also given a text, so the outcome of FindFirst can be compared the same way
    // whether or not it found something.
    if (!result.Success()) return "none";
    return fmt::format("{} {}..{} #{}", result.Keyword(), result.Start(), result.End(), result.Index());
}

std::vector<std::string> Show(const std::vector<WordsSearchResult>& results) {
    std::vector<std::string> shown;
    shown.reserve(results.size());
    for (const WordsSearchResult& result : results) shown.push_back(Show(result));
    return shown;
}

// Returns the search it was given, so that building and querying fit in one expression. The caller
// still owns it.
WordsSearch& Built(WordsSearch& search, const std::vector<std::string>& keywords) {
    search.SetKeywords(keywords);
    return search;
}

// Results are ordered by where they end, and those with the same end go longest first. In "ushers"
// both "she" and "he" end at 3, so "she" leads, and "hers" follows with end 5. The first result is
// therefore the one that ends earliest, not the one that starts earliest: in "abcd" it is "bc",
// although "abcd" starts before it.
TEST(WordsSearch, FindsEveryKeywordWhereverItEndsLongestFirst) {
    struct Case {
        std::vector<std::string> keywords;
        std::string text;
        std::vector<std::string> all;
        std::string first;
        std::string replaced;
    };
    // Start and end are both inclusive. The replacement character is written once per UTF-16 code
    // unit, so a found face turns into two stars. An empty keyword matches nowhere.
    const std::vector<Case> cases = {
        {{"he", "she", "his", "hers"},
         "ushers",
         {"she 1..3 #1", "he 2..3 #0", "hers 2..5 #3"},
         "she 1..3 #1",
         "u*****"},
        {{"ab", "b"}, "ab", {"ab 0..1 #0", "b 1..1 #1"}, "ab 0..1 #0", "**"},
        // A keyword that starts inside a longer path through the graph is found however the keywords were ordered.
        {{"abcx", "bcy", "cz"}, "abcz", {"cz 2..3 #2"}, "cz 2..3 #2", "ab**"},
        {{"cz", "bcy", "abcx"}, "abcz", {"cz 2..3 #0"}, "cz 2..3 #0", "ab**"},
        {{"abcd", "bc"}, "abcd", {"bc 1..2 #1", "abcd 0..3 #0"}, "bc 1..2 #1", "****"},
        {{"aa"}, "aaaa", {"aa 0..1 #0", "aa 1..2 #0", "aa 2..3 #0"}, "aa 0..1 #0", "****"},
        // Places count UTF-16 code units: the face takes two.
        {{"脏话", "b"}, "😀脏话ab", {"脏话 2..3 #0", "b 5..5 #1"}, "脏话 2..3 #0", "😀**a*"},
        {{"😀"}, "a😀", {"😀 1..2 #0"}, "😀 1..2 #0", "a**"},
        {{"he", ""}, "nothing to see", {}, "none", "nothing to see"},
        {{}, "text", {}, "none", "text"},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.text + " " + fmt::format("{}", fmt::join(each.keywords, ",")));
        WordsSearch search;
        Built(search, each.keywords);
        EXPECT_EQ(Show(search.FindAll(each.text)), each.all);
        EXPECT_EQ(Show(search.FindFirst(each.text)), each.first);
        EXPECT_EQ(search.ContainsAny(each.text), !each.all.empty());
        EXPECT_EQ(search.Replace(each.text, u'*'), each.replaced);
    }
}

TEST(WordsSearch, NumbersKeywordsByPlaceOrAsGivenAndKeepsTheLastNumberOfARepeat) {
    WordsSearch search;
    // The keyword "ab" stands at places 0 and 2, and the later number, 2, is the one reported.
    // With given numbers the same rule picks 9 over 7.
    EXPECT_THAT(Show(Built(search, {"ab", "x", "ab"}).FindAll("xab")), ElementsAre("x 0..0 #1", "ab 1..2 #2"));
    search.SetKeywords({"ab", "x", "ab"}, {7, 8, 9});
    EXPECT_THAT(Show(search.FindAll("xab")), ElementsAre("x 0..0 #8", "ab 1..2 #9"));
    // The type is spelled out so that the overload taking pairs of keyword and number is called.
    search.SetKeywords(std::vector<std::pair<std::string, int>>{{"ab", 5}, {"x", 6}});
    EXPECT_THAT(Show(search.FindAll("xab")), ElementsAre("x 0..0 #6", "ab 1..2 #5"));

    try {
        // Two keywords with one number must throw. The set with "ab" and "x" from the call before
        // must still answer afterwards.
        search.SetKeywords({"a", "b"}, {1});
        ADD_FAILURE() << "the counts differ";
    } catch (const Engine::Error& error) {
        EXPECT_STREQ(error.what(), "数量不一样");
    }
    // A failed build keeps what was there.
    EXPECT_TRUE(search.ContainsAny("x"));
    EXPECT_FALSE(WordsSearch().ContainsAny("x"));
}

// The hash is (start * 31 + end) << 2. The result with index 0 shows that the shift is a fixed 2
// and not the index: 1 * 31 + 1 = 32 is still shifted by two. In the last case 0x40000000 * 31
// wraps to 0xC0000000, and the shift then pushes out the remaining bits and leaves 0.
TEST(WordsSearchResult, EmptyHashAndText) {
    const WordsSearchResult empty = WordsSearchResult::Empty();
    EXPECT_FALSE(empty.Success());
    EXPECT_EQ(empty.Index(), -1);
    EXPECT_EQ(empty.Start(), 0);
    EXPECT_EQ(empty.End(), 0);
    EXPECT_EQ(empty.Keyword(), "");
    EXPECT_EQ(empty.GetHashCode(), 0);
    const WordsSearchResult found("word", 3, 6, 2);
    EXPECT_EQ(found.GetHashCode(), (3 * 31 + 6) << 2);
    EXPECT_EQ(found.ToString(), "3|word");
    EXPECT_EQ(WordsSearchResult("x", 1, 1, 0).GetHashCode(), 32 << 2);
    // The arithmetic wraps as 32-bit integers do.
    EXPECT_EQ(WordsSearchResult("x", 0x40000000, 0, 0).GetHashCode(), static_cast<int>((0x40000000u * 31u) << 2));
}

/// Every keyword at every place, by end and then longest first, found the slow way.
std::vector<WordsSearchResult> NaiveFindAll(const std::vector<std::string>& keywords, const std::string& text) {
    struct Numbered {
        std::u16string units;
        std::string keyword;
        int index;
    };
    std::vector<Numbered> numbered;
    for (size_t i = 0; i < keywords.size(); ++i) {
        // A repeat changes the number of the entry already there and keeps its position. Keywords
        // are compared by their original bytes, so two different broken sequences stay separate
        // even if they decode to the same code units.
        const auto same = std::ranges::find(numbered, keywords[i], &Numbered::keyword);
        if (same != numbered.end())
            same->index = static_cast<int>(i);
        else if (!keywords[i].empty())
            numbered.push_back({Engine::ToUtf16(keywords[i]), keywords[i], static_cast<int>(i)});
    }
    // Different keywords of equal length can end at one place only if they decode to the same
    // units, such as "\xE5" and "\x80", which both read as U+FFFD. The stable sort keeps those in
    // the order they were given.
    std::ranges::stable_sort(numbered, std::greater{}, [](const Numbered& each) { return each.units.size(); });
    const std::u16string units = Engine::ToUtf16(text);
    std::vector<WordsSearchResult> found;
    for (size_t end = 0; end < units.size(); ++end) {
        // The name "keyword" is bound to the UTF-16 units here, and "original" to the text that
        // was given.
        for (const auto& [keyword, original, index] : numbered) {
            // The length is checked first because the subtraction is unsigned and would wrap. At
            // end 2 a keyword of four units is skipped, as just three units have been read.
            if (keyword.size() <= end + 1 && units.compare(end + 1 - keyword.size(), keyword.size(), keyword) == 0) {
                const int start = static_cast<int>(end + 1 - keyword.size());
                found.emplace_back(original, start, static_cast<int>(end), index);
            }
        }
    }
    return found;
}

std::string NaiveReplace(const std::vector<WordsSearchResult>& found, const std::string& text) {
    // Without a match the text is returned byte for byte. A trip through UTF-16 would turn broken
    // sequences into U+FFFD.
    if (found.empty()) return text;
    std::u16string units = Engine::ToUtf16(text);
    // The end is inclusive and std::fill stops before its second pointer, hence the + 1.
    // Overlapping results just write the same star again.
    for (const WordsSearchResult& each : found) std::fill(&units[each.Start()], &units[each.End()] + 1, u'*');
    return Engine::ToUtf8(units);
}

TEST(WordsSearch, AgreesWithANaiveSearchOnRandomKeywordsAndTexts) {
    // Few characters, so that keywords overlap and nest a lot; one of them takes two code units, and the last few are
    // broken sequences, which read as U+FFFD a byte.
    const std::vector<std::string> alphabet = {
        "a", "b", "c", "d", "字", "😀", "\xE5", "\x80", "\xED\xA0\x80", "\xC0\xAF", "\xF4\x90\x80\x80"};
    // The fixed seed makes a failing round come up again on the next run of the same build.
    std::mt19937 random(20261229);
    // Draws between zero and "most" entries of the alphabet, so a keyword can be empty and, being
    // short, is often a repeat. Both cases have rules of their own that the slow search follows
    // too.
    const auto pick = [&](int most) {
        std::string text;
        for (int n = std::uniform_int_distribution(0, most)(random); n > 0; --n)
            text += alphabet[std::uniform_int_distribution<size_t>(0, alphabet.size() - 1)(random)];
        return text;
    };
    for (int round = 0; round < 300; ++round) {
        std::vector<std::string> keywords(std::uniform_int_distribution(1, 30)(random));
        for (std::string& keyword : keywords) keyword = pick(5);
        WordsSearch search;
        search.SetKeywords(keywords);
        for (int t = 0; t < 10; ++t) {
            const std::string text = pick(40);
            const std::vector<WordsSearchResult> expected = NaiveFindAll(keywords, text);
            ASSERT_EQ(Show(search.FindAll(text)), Show(expected)) << text;
            // A default result counts as a miss and shows as "none", the same as FindFirst finding
            // nothing.
            ASSERT_EQ(Show(search.FindFirst(text)), Show(expected.empty() ? WordsSearchResult() : expected.front()));
            ASSERT_EQ(search.ContainsAny(text), !expected.empty());
            ASSERT_EQ(search.Replace(text, u'*'), NaiveReplace(expected, text)) << text;
        }
    }
}

// One thread switches between two keyword sets while this one searches the same text. A result
// that mixes the sets, or lacks some matches of one set, would equal neither expected list.
TEST(WordsSearch, ASearchDuringARebuildSeesTheOldKeywordsOrAllOfTheNewOnes) {
    WordsSearch search;
    const std::vector<std::string> older = {"old", "o", "ld"};
    const std::vector<std::string> newer = {"new", "ne", "w"};
    search.SetKeywords(older);
    std::atomic<bool> done = false;
    std::thread rebuilder([&] {
        // Even rounds set the newer keywords and odd ones the older, so every round replaces the
        // set with a different one.
        for (int i = 0; i < 20; ++i) search.SetKeywords(i % 2 ? older : newer);
        done = true;
    });
    const std::vector<std::string> seenOld = Show(search.FindAll("old new"));
    // In "old new" the second word starts at 4. "ne" ends at 5 and comes first, then "new" and "w"
    // both end at 6, the longer one in front.
    const std::vector<std::string> seenNew = {"ne 4..5 #1", "new 4..6 #0", "w 6..6 #2"};
    // The flag is atomic because the other thread sets it after its last rebuild while this loop
    // reads it.
    while (!done) {
        const std::vector<std::string> seen = Show(search.FindAll("old new"));
        ASSERT_TRUE(seen == seenOld || seen == seenNew) << fmt::format("{}", fmt::join(seen, ", "));
    }
    rebuilder.join();
}

}  // namespace
