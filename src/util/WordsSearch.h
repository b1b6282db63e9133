#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace XFramework {

/// One keyword found in a text. Its place is counted in UTF-16 code units, as scripts on other platforms count it.
class WordsSearchResult {
public:
    /// Finds nothing: `Success` false, `Index` -1, no keyword.
    WordsSearchResult() = default;
    WordsSearchResult(std::string keyword, int start, int end, int index)
        : m_success(true), m_start(start), m_end(end), m_keyword(std::move(keyword)), m_index(index) {}

    static WordsSearchResult Empty() { return {}; }

    bool Success() const { return m_success; }
    /// The keyword's first code unit.
    int Start() const { return m_start; }
    /// Its last code unit, not the one after it.
    int End() const { return m_end; }
    /// Empty for the empty result.
    const std::string& Keyword() const { return m_keyword; }
    /// The number that the keyword was given.
    int Index() const { return m_index; }

    int GetHashCode() const;
    /// The start and the keyword: "3|word".
    std::string ToString() const;

private:
    bool m_success = false;
    int m_start = 0;
    int m_end = 0;
    std::string m_keyword;
    int m_index = -1;
    /// Worked out when first asked for.
    mutable int _hash = -1;
};

/// Finds every occurrence of many keywords in one pass over a text, without going back. Keywords and texts are
/// UTF-8; places are in UTF-16 code units. One thread at a time may build it while one other thread searches: a
/// search sees the old keywords or all of the new ones, and the old ones are freed once it has seen the new.
class WordsSearch {
public:
    class TrieNode;

    WordsSearch();
    WordsSearch(const WordsSearch&) = delete;
    WordsSearch& operator=(const WordsSearch&) = delete;
    ~WordsSearch();

    // Empty keywords are left out. A keyword given twice keeps the last number given to it.
    /// Keywords with their numbers.
    void SetKeywords(const std::vector<std::pair<std::string, int>>& keywords);
    /// Each keyword numbered by its place in the list, from 0.
    void SetKeywords(const std::vector<std::string>& keywords);
    /// The numbers in the order of the keywords. Throws when there are not as many as keywords.
    void SetKeywords(const std::vector<std::string>& keywords, const std::vector<int>& indexs);
    /// Forgets every keyword: from now on it finds nothing.
    void Clear();

    bool ContainsAny(std::string_view text) const;
    /// The longest keyword that ends first.
    WordsSearchResult FindFirst(std::string_view text) const;
    /// By where they end, and the longer first among those that end at one place.
    std::vector<WordsSearchResult> FindAll(std::string_view text) const;
    /// Every code unit of every keyword found becomes `replaceChar`, and a broken sequence U+FFFD. A text without
    /// keywords comes back unchanged.
    std::string Replace(std::string_view text, char16_t replaceChar) const;

private:
    struct Keyword;
    struct Table;
    class Cursor;

    /// The table to search, none before the first build. Frees the tables that it has replaced.
    const Table* table() const;
    /// Makes `table` the one that searches read; none finds nothing.
    void Publish(std::unique_ptr<const Table> table);
    /// Gives each node the keywords and edges of its text's longest suffix that the graph holds.
    static void LinkAndMerge(Table& table);
    /// Numbers the nodes for the scan and indexes their edges.
    static void IndexStates(Table& table);
    /// Calls `onHit(position, node)` wherever a keyword ends, while it returns true. No table finds nothing.
    template <class OnHit>
    static void Scan(const Table* table, std::string_view text, OnHit onHit);
    template <class OnHit>
    static void Scan(const Table* table, std::u16string_view text, OnHit onHit);

    /// The table of first characters, and through it the whole graph. It is only ever replaced, in one store.
    std::atomic<const Table*> _first = nullptr;
    /// The table that the searching thread read last, and those published since, which it has not seen yet.
    mutable std::vector<std::unique_ptr<const Table>> m_tables;
    /// Guards `m_tables`; a search takes it only when it finds a new table.
    mutable std::mutex m_tablesLock;
    /// The table that the searching thread read last. Only that thread touches it.
    mutable const Table* m_seen = nullptr;
};

}  // namespace XFramework
