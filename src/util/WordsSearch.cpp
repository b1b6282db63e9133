#include "util/WordsSearch.h"

#include <fmt/core.h>

#include <algorithm>
#include <array>
#include <bitset>
#include <deque>
#include <unordered_map>

#include "engine/base/Error.h"
#include "engine/base/Strings.h"

namespace XFramework {

struct WordsSearch::Keyword {
    std::string text;
    /// In UTF-16 code units.
    int length;
    int index;
};

/// A state of the scan: the text read so far ends with the characters on the path to this node.
class WordsSearch::TrieNode {
public:
    /// A node taken from `m_values`, or none: the edges are few, and a text mostly reads characters that they lack.
    const TrieNode* TryGetValue(char16_t c) const {
        if (c < minflag || c > maxflag) return nullptr;
        const auto at = std::ranges::lower_bound(m_values, c, {}, &Edge::first);
        return at != m_values.end() && at->first == c ? at->second : nullptr;
    }

    TrieNode& Add(char16_t c, std::deque<TrieNode>& nodes) {
        Widen(c);
        const auto at = std::ranges::lower_bound(m_values, c, {}, &Edge::first);
        if (at != m_values.end() && at->first == c) return *at->second;
        return *m_values.insert(at, {c, &nodes.emplace_back()})->second;
    }

    void SetResults(const Keyword& keyword) {
        End = true;
        Results.push_back(&keyword);
    }

    /// Takes over the keywords and the edges of the node of the longest suffix of this node's text that has one.
    /// That node is complete already, so the scan never needs to follow suffixes: on a character that this node
    /// lacks, only the table of first characters is left to try.
    void Merge(const TrieNode& link) {
        if (link.End) {
            End = true;
            // Shorter than this node's own, so the longest stays first.
            Results.insert(Results.end(), link.Results.begin(), link.Results.end());
        }
        if (link.m_values.empty()) return;
        std::vector<Edge> merged;
        merged.reserve(m_values.size() + link.m_values.size());
        std::ranges::set_union(m_values, link.m_values, std::back_inserter(merged), {}, &Edge::first, &Edge::first);
        m_values = std::move(merged);
        Widen(link.minflag);
        Widen(link.maxflag);
    }

    /// Some keyword ends here.
    bool End = false;
    /// The keywords that end here, longest first.
    std::vector<const Keyword*> Results;

private:
    friend class WordsSearch;
    using Edge = std::pair<char16_t, TrieNode*>;

    void Widen(uint32_t c) {
        minflag = std::min(minflag, c);
        maxflag = std::max(maxflag, c);
    }

    /// Sorted by code unit.
    std::vector<Edge> m_values;
    uint32_t minflag = 0xFFFFFFFF;
    uint32_t maxflag = 0;
};

/// What one build makes. Nothing in it changes once it is published.
struct WordsSearch::Table {
    /// Whether some keyword may hold the code unit `c` right after `previous`. Without that, no node has an edge for
    /// `c` that the scan could follow after reading `previous`, so most code units of a text need no node at all.
    /// Each pair sets two bits of one word, which keeps false answers rare and costs one load.
    bool MayFollow(char16_t previous, char16_t c) const {
        const uint32_t hash = Hash(previous, c);
        const uint64_t bits = PairBits(hash);
        return (pairs[hash >> (32 - WordBits)] & bits) == bits;
    }
    void AddPairs(std::u16string_view units) {
        for (size_t i = 1; i < units.size(); ++i) {
            const uint32_t hash = Hash(units[i - 1], units[i]);
            pairs[hash >> (32 - WordBits)] |= PairBits(hash);
        }
    }

    static uint32_t Hash(char16_t previous, char16_t c) {
        return ((static_cast<uint32_t>(previous) << 16) | c) * 0x9E3779B1u;
    }
    static uint64_t PairBits(uint32_t hash) { return uint64_t{1} << (hash & 63) | uint64_t{1} << ((hash >> 6) & 63); }

    /// 16,384 words of 64 bits: 128 KB.
    static constexpr int WordBits = 14;
    std::array<uint64_t, size_t{1} << WordBits> pairs{};
    /// The one-character keywords.
    std::bitset<65536> singles;
    /// The node of each one-character text.
    std::array<const TrieNode*, 65536> first{};
    /// Its edges are those of `first`.
    TrieNode root;
    std::deque<TrieNode> nodes;
    std::deque<Keyword> keywords;
};

namespace {

using Numbered = std::vector<std::pair<std::string, int>>;

constexpr char32_t Replacement = 0xFFFD;

/// Reads the character at `position` and moves past it; a broken sequence gives U+FFFD for one byte, as everywhere
/// in the engine. Here, where it runs once for each character of long texts, it is spelt out for speed.
[[gnu::always_inline]] inline char32_t NextCharacter(std::string_view text, size_t& position) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.data()) + position;
    const size_t left = text.size() - position;
    const unsigned char lead = bytes[0];
    const auto follows = [&](size_t i) { return (bytes[i] & 0xC0) == 0x80; };
    const auto tail = [&](size_t i) { return static_cast<char32_t>(bytes[i] & 0x3F); };
    char32_t character = Replacement;
    size_t length = 1;
    if (lead < 0x80) {
        character = lead;
    } else if (lead >= 0xE0 && lead < 0xF0) {
        const char32_t three = (lead & 0x0F) << 12 | (left >= 3 ? tail(1) << 6 | tail(2) : 0);
        // Overlong forms and surrogates are broken too.
        if (left >= 3 && follows(1) && follows(2) && three >= 0x800 && (three < 0xD800 || three > 0xDFFF)) {
            character = three;
            length = 3;
        }
    } else if (lead >= 0xC2 && lead < 0xE0) {
        if (left >= 2 && follows(1)) {
            character = (lead & 0x1F) << 6 | tail(1);
            length = 2;
        }
    } else if (lead >= 0xF0 && lead <= 0xF4 && left >= 4 && follows(1) && follows(2) && follows(3)) {
        const char32_t four = (lead & 0x07) << 18 | tail(1) << 12 | tail(2) << 6 | tail(3);
        if (four >= 0x10000 && four <= 0x10FFFF) {
            character = four;
            length = 4;
        }
    }
    position += length;
    return character;
}

/// Calls `unit` with each UTF-16 code unit of the text while it returns true.
template <class Unit>
[[gnu::always_inline]] inline void ForEachUnit(std::string_view text, Unit unit) {
    for (size_t position = 0; position < text.size();) {
        const char32_t character = NextCharacter(text, position);
        if (character <= 0xFFFF) {
            if (!unit(static_cast<char16_t>(character))) return;
        } else if (!unit(static_cast<char16_t>(0xD800 + ((character - 0x10000) >> 10))) ||
                   !unit(static_cast<char16_t>(0xDC00 + (character & 0x3FF)))) {
            return;
        }
    }
}

template <class Unit>
[[gnu::always_inline]] inline void ForEachUnit(std::u16string_view text, Unit unit) {
    for (const char16_t c : text) {
        if (!unit(c)) return;
    }
}

/// The first place of each keyword, with the last number that it was given.
Numbered Unique(const Numbered& keywords) {
    Numbered unique;
    std::unordered_map<std::string_view, size_t> places;
    for (const auto& [keyword, index] : keywords) {
        const auto [at, isNew] = places.try_emplace(keyword, unique.size());
        if (isNew)
            unique.emplace_back(keyword, index);
        else
            unique[at->second].second = index;
    }
    return unique;
}

}  // namespace

int WordsSearchResult::GetHashCode() const {
    if (_hash == -1) {
        const uint32_t mixed = static_cast<uint32_t>(m_start) * 31u + static_cast<uint32_t>(m_end);
        _hash = static_cast<int>(mixed << (m_success ? 2 : 1));
    }
    return _hash;
}

std::string WordsSearchResult::ToString() const { return fmt::format("{}|{}", m_start, m_keyword); }

WordsSearch::WordsSearch() : _first(std::make_shared<const Table>()) {}

WordsSearch::~WordsSearch() = default;

void WordsSearch::SetKeywords(const std::vector<std::pair<std::string, int>>& keywords) {
    auto table = std::make_shared<Table>();
    for (const auto& [keyword, index] : Unique(keywords)) {
        if (keyword.empty()) continue;
        const std::u16string units = Engine::ToUtf16(keyword);
        table->keywords.push_back({keyword, static_cast<int>(units.size()), index});
        table->AddPairs(units);
        if (units.size() == 1) table->singles.set(units[0]);
        TrieNode* node = &table->root.Add(units[0], table->nodes);
        table->first[units[0]] = node;
        for (size_t i = 1; i < units.size(); ++i) node = &node->Add(units[i], table->nodes);
        node->SetResults(table->keywords.back());
    }
    LinkAndMerge(*table);
    _first.store(std::move(table), std::memory_order_release);
}

void WordsSearch::SetKeywords(const std::vector<std::string>& keywords) {
    Numbered numbered;
    numbered.reserve(keywords.size());
    for (const std::string& keyword : keywords) numbered.emplace_back(keyword, static_cast<int>(numbered.size()));
    SetKeywords(numbered);
}

void WordsSearch::SetKeywords(const std::vector<std::string>& keywords, const std::vector<int>& indexs) {
    if (keywords.size() != indexs.size()) throw Engine::Error("数量不一样");
    Numbered numbered;
    numbered.reserve(keywords.size());
    for (size_t i = 0; i < keywords.size(); ++i) numbered.emplace_back(keywords[i], indexs[i]);
    SetKeywords(numbered);
}

void WordsSearch::LinkAndMerge(Table& table) {
    // Breadth first: the node of a suffix is nearer the root, so it has taken over all that it will hold before a
    // longer text's node takes it over in turn.
    struct Pending {
        TrieNode* node;
        const TrieNode* link;
    };
    std::deque<Pending> queue;
    for (const auto& [c, node] : table.root.m_values) queue.push_back({node, nullptr});
    while (!queue.empty()) {
        const auto [node, link] = queue.front();
        queue.pop_front();
        // The node's own edges only, before it takes over others'.
        for (const auto& [c, child] : node->m_values) {
            const TrieNode* childLink = link ? link->TryGetValue(c) : nullptr;
            queue.push_back({child, childLink ? childLink : table.first[c]});
        }
        if (link) node->Merge(*link);
    }
}

/// Where the scan stands: the node of the longest suffix of what it has read that the graph holds.
class WordsSearch::Cursor {
public:
    explicit Cursor(const Table& table) : m_table(table) {}

    /// Reads one code unit; the node when some keyword ends with it.
    [[gnu::always_inline]] const TrieNode* Step(char16_t c) {
        const TrieNode* next = m_node && m_table.MayFollow(m_previous, c) ? m_node->TryGetValue(c) : nullptr;
        // A node of one character is a keyword only when it is its own: it has no shorter suffix.
        const bool end = next ? next->End : m_table.singles[c];
        m_node = next ? next : m_table.first[c];
        m_previous = c;
        return end ? m_node : nullptr;
    }

private:
    const Table& m_table;
    const TrieNode* m_node = nullptr;
    char16_t m_previous = 0;
};

template <class Text, class OnHit>
void WordsSearch::Scan(const Table& table, Text text, OnHit onHit) {
    Cursor cursor(table);
    int position = 0;
    ForEachUnit(text, [&](char16_t c) {
        const TrieNode* hit = cursor.Step(c);
        const bool goOn = !hit || onHit(position, *hit);
        ++position;
        return goOn;
    });
}

bool WordsSearch::ContainsAny(std::string_view text) const {
    bool found = false;
    Scan(*table(), text, [&](int, const TrieNode&) {
        found = true;
        return false;
    });
    return found;
}

WordsSearchResult WordsSearch::FindFirst(std::string_view text) const {
    WordsSearchResult result;
    Scan(*table(), text, [&](int end, const TrieNode& node) {
        const Keyword& keyword = *node.Results.front();
        result = WordsSearchResult(keyword.text, end + 1 - keyword.length, end, keyword.index);
        return false;
    });
    return result;
}

std::vector<WordsSearchResult> WordsSearch::FindAll(std::string_view text) const {
    std::vector<WordsSearchResult> results;
    Scan(*table(), text, [&](int end, const TrieNode& node) {
        for (const Keyword* keyword : node.Results)
            results.emplace_back(keyword->text, end + 1 - keyword->length, end, keyword->index);
        return true;
    });
    return results;
}

std::string WordsSearch::Replace(std::string_view text, char16_t replaceChar) const {
    std::u16string units = Engine::ToUtf16(text);
    bool changed = false;
    // A hit rewrites only what the scan has read already.
    Scan(*table(), std::u16string_view(units), [&](int end, const TrieNode& node) {
        const int length = node.Results.front()->length;
        std::fill(units.begin() + (end + 1 - length), units.begin() + (end + 1), replaceChar);
        changed = true;
        return true;
    });
    return changed ? Engine::ToUtf8(units) : std::string(text);
}

}  // namespace XFramework
