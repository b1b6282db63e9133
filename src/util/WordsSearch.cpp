#include "util/WordsSearch.h"

#include <fmt/core.h>

#include <algorithm>
#include <array>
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
    /// The node of each one-character text.
    std::array<const TrieNode*, 65536> first{};
    /// Its edges are those of `first`.
    TrieNode root;
    std::deque<TrieNode> nodes;
    std::deque<Keyword> keywords;
};

namespace {

using Numbered = std::vector<std::pair<std::string, int>>;

constexpr bool IsContinued(char32_t character) { return character > 0xFFFF; }

/// Calls `unit` with each UTF-16 code unit of the text while it returns true.
template <class Unit>
void ForEachUnit(std::string_view text, Unit unit) {
    for (size_t position = 0; position < text.size();) {
        const char32_t character = Engine::NextCharacter(text, position);
        if (!IsContinued(character)) {
            if (!unit(static_cast<char16_t>(character))) return;
        } else if (!unit(static_cast<char16_t>(0xD800 + ((character - 0x10000) >> 10))) ||
                   !unit(static_cast<char16_t>(0xDC00 + (character & 0x3FF)))) {
            return;
        }
    }
}

template <class Unit>
void ForEachUnit(std::u16string_view text, Unit unit) {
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

template <class Text, class OnHit>
void WordsSearch::Scan(const Table& table, Text text, OnHit onHit) {
    const TrieNode* node = nullptr;
    int position = 0;
    ForEachUnit(text, [&](char16_t c) {
        const TrieNode* next = node ? node->TryGetValue(c) : nullptr;
        node = next ? next : table.first[c];
        const bool goOn = !node || !node->End || onHit(position, *node);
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
