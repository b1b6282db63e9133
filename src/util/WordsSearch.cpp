#include "util/WordsSearch.h"

#include <fmt/core.h>

#include <algorithm>
#include <array>
#include <bit>
#include <deque>
#include <unordered_map>

#include "engine/base/Error.h"
#include "engine/base/Strings.h"
#include "engine/base/WorkerPool.h"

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

    /// Takes over the keywords of the node of this node's longest suffix that the graph holds, which has taken over
    /// those of its own suffixes already, and remembers it for where this node has no edge.
    void Merge(const TrieNode& link) {
        m_link = &link;
        if (!link.End) return;
        End = true;
        // Shorter than this node's own, so the longest stays first.
        Results.insert(Results.end(), link.Results.begin(), link.Results.end());
    }

    /// Where an edge for `c` leads from here or, failing that, from the nearest suffix that has one.
    const TrieNode* Follow(char16_t c) const {
        for (const TrieNode* node = this; node; node = node->m_link) {
            if (const TrieNode* next = node->TryGetValue(c)) return next;
        }
        return nullptr;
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
    /// The node of the longest suffix of this node's text that the graph holds, when that is not empty.
    const TrieNode* m_link = nullptr;
    /// The node's state in the scan, from 1.
    uint32_t m_state = 0;
};

namespace {

/// Whether some keyword may hold the code unit `c` right after `previous`. Without that, no node has an edge for `c`
/// that the scan could follow after reading `previous`, so most code units of a text need no node at all. Each pair
/// sets two bits of one word, which keeps false answers rare and costs one load; a filter of 2^WordBits words of 64
/// bits has room for about 2^(WordBits + 2) pairs.
template <int WordBits>
class PairFilter {
public:
    bool MayHold(char16_t previous, char16_t c) const {
        const uint32_t hash = Hash(previous, c);
        const uint64_t bits = Bits(hash);
        return (m_words[hash >> (32 - WordBits)] & bits) == bits;
    }
    void Add(char16_t previous, char16_t c) {
        const uint32_t hash = Hash(previous, c);
        m_words[hash >> (32 - WordBits)] |= Bits(hash);
    }

private:
    static uint32_t Hash(char16_t previous, char16_t c) {
        return ((static_cast<uint32_t>(previous) << 16) | c) * 0x9E3779B1u;
    }
    static uint64_t Bits(uint32_t hash) { return uint64_t{1} << (hash & 63) | uint64_t{1} << ((hash >> 6) & 63); }

    std::array<uint64_t, size_t{1} << WordBits> m_words{};
};

}  // namespace

/// What one build makes. Nothing in it changes once it is published.
struct WordsSearch::Table {
    void AddPairs(std::u16string_view units) {
        if (units.size() > 1) openings.Add(units[0], units[1]);
        for (size_t i = 1; i < units.size(); ++i) pairs.Add(units[i - 1], units[i]);
    }

    /// Every pair of code units in a keyword: 128 KB.
    PairFilter<14> pairs;
    /// The first two of each keyword: a node of one character has edges only for those. The scan mostly stands on
    /// such a node, so this one is small enough to stay near the processor: 32 KB.
    PairFilter<12> openings;
    /// Follows an edge: the state of the node that it leads to, or 0.
    uint32_t Follow(uint32_t state, char16_t c) const {
        const uint64_t key = uint64_t{state} << 16 | c;
        for (size_t slot = Slot(key);; slot = (slot + 1) & (transitions.size() - 1)) {
            const Transition& each = transitions[slot];
            if (each.key == key) return each.to;
            if (each.key == 0) return 0;
        }
    }
    size_t Slot(uint64_t key) const { return (key * 0x9E3779B97F4A7C15u) >> 32 & (transitions.size() - 1); }

    // The scan walks states rather than nodes: a node's state with `EndMark` where a keyword ends, and every edge in
    // one hash table. Following an edge then costs one probe where a node would cost several loads. Where a state
    // lacks an edge, its link's may serve; the pair filter sends most code units straight to `firstStates`.
    static constexpr uint32_t EndMark = 0x80000000;
    /// On the states of nodes of more than one character.
    static constexpr uint32_t DeepMark = 0x40000000;
    static constexpr uint32_t Marks = EndMark | DeepMark;
    struct Transition {
        /// The state that the edge leaves and its code unit; 0 for an empty slot.
        uint64_t key = 0;
        uint32_t to = 0;
    };
    std::vector<Transition> transitions;
    std::array<uint32_t, 65536> firstStates{};
    /// By state, from 1.
    std::vector<const TrieNode*> nodeOf{nullptr};
    /// The state of each state's link, 0 for none.
    std::vector<uint32_t> linkOf{0};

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

WordsSearch::WordsSearch() = default;

WordsSearch::~WordsSearch() = default;

void WordsSearch::SetKeywords(const std::vector<std::pair<std::string, int>>& keywords) {
    auto table = std::make_unique<Table>();
    for (const auto& [keyword, index] : Unique(keywords)) {
        if (keyword.empty()) continue;
        const std::u16string units = Engine::ToUtf16(keyword);
        table->keywords.push_back({keyword, static_cast<int>(units.size()), index});
        table->AddPairs(units);
        TrieNode* node = &table->root.Add(units[0], table->nodes);
        table->first[units[0]] = node;
        for (size_t i = 1; i < units.size(); ++i) node = &node->Add(units[i], table->nodes);
        node->SetResults(table->keywords.back());
    }
    LinkAndMerge(*table);
    IndexStates(*table);
    Publish(std::move(table));
}

void WordsSearch::Clear() { Publish(nullptr); }

void WordsSearch::Publish(std::unique_ptr<const Table> table) {
    const Table* published = table.get();
    const std::lock_guard lock(m_tablesLock);
    if (table) m_tables.push_back(std::move(table));
    _first.store(published, std::memory_order_release);
}

const WordsSearch::Table* WordsSearch::table() const {
    const Table* current = _first.load(std::memory_order_acquire);
    if (current == m_seen) return current;
    // Only this thread searches, and its earlier searches have ended, so no search can reach an older table again.
    auto stale = std::make_shared<std::vector<std::unique_ptr<const Table>>>();
    {
        const std::lock_guard lock(m_tablesLock);
        current = _first.load(std::memory_order_acquire);
        for (std::unique_ptr<const Table>& each : m_tables) {
            if (each.get() != current) stale->push_back(std::move(each));
        }
        std::erase(m_tables, nullptr);
    }
    m_seen = current;
    // A large graph takes milliseconds to free: too long for the frame that asked.
    if (!stale->empty()) Engine::WorkerPool::Run([stale] { stale->clear(); });
    return current;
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
    // Breadth first: the node of a suffix is nearer the root, so it has its link and all of its keywords before a
    // longer text's node takes them over.
    struct Pending {
        TrieNode* node;
        const TrieNode* link;
    };
    std::deque<Pending> queue;
    for (const auto& [c, node] : table.root.m_values) queue.push_back({node, nullptr});
    while (!queue.empty()) {
        const auto [node, link] = queue.front();
        queue.pop_front();
        for (const auto& [c, child] : node->m_values) {
            const TrieNode* childLink = link ? link->Follow(c) : nullptr;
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
        const uint32_t state = m_state & ~Table::Marks;
        const bool mayFollow =
            m_state & Table::DeepMark ? m_table.pairs.MayHold(m_previous, c) : m_table.openings.MayHold(m_previous, c);
        // Written so that the usual way does not wait for the pair filter: it is a guess that the processor makes.
        m_state = m_table.firstStates[c];
        if (state && mayFollow) [[unlikely]] {
            if (const uint32_t next = FollowFrom(state, c)) m_state = next;
        }
        m_previous = c;
        return m_state & Table::EndMark ? m_table.nodeOf[m_state & ~Table::Marks] : nullptr;
    }

    /// Steps, and hands a hit to `onHit(position, node)`; false once that has asked to stop.
    template <class OnHit>
    [[gnu::always_inline]] bool Read(char16_t c, OnHit& onHit) {
        const TrieNode* hit = Step(c);
        const bool goOn = !hit || onHit(m_position, *hit);
        ++m_position;
        return goOn;
    }

private:
    uint32_t FollowFrom(uint32_t state, char16_t c) const {
        for (; state; state = m_table.linkOf[state]) {
            if (const uint32_t next = m_table.Follow(state, c)) return next;
        }
        return 0;
    }

    const Table& m_table;
    uint32_t m_state = 0;
    char16_t m_previous = 0;
    /// Of the code unit that is read next.
    int m_position = 0;
};

void WordsSearch::IndexStates(Table& table) {
    const auto stateOf = [](const TrieNode& node) { return node.m_state | (node.End ? Table::EndMark : 0); };
    if (table.nodes.size() >= ~Table::Marks)
        throw Engine::Error("{} keywords are too many to search", table.keywords.size());
    size_t edges = 0;
    for (TrieNode& node : table.nodes) {
        node.m_state = static_cast<uint32_t>(table.nodeOf.size());
        table.nodeOf.push_back(&node);
        edges += node.m_values.size();
    }
    for (const TrieNode& node : table.nodes) table.linkOf.push_back(node.m_link ? node.m_link->m_state : 0);
    // At most half full, so that a probe for a missing edge soon meets an empty slot.
    table.transitions.resize(std::bit_ceil(std::max<size_t>(2 * edges, 2)));
    for (const TrieNode& node : table.nodes) {
        for (const auto& [c, next] : node.m_values) {
            const uint64_t key = uint64_t{node.m_state} << 16 | c;
            size_t slot = table.Slot(key);
            while (table.transitions[slot].key != 0) slot = (slot + 1) & (table.transitions.size() - 1);
            table.transitions[slot] = {key, stateOf(*next) | Table::DeepMark};
        }
    }
    for (size_t c = 0; c < table.first.size(); ++c) {
        if (table.first[c]) table.firstStates[c] = stateOf(*table.first[c]);
    }
}

template <class OnHit>
void WordsSearch::Scan(const Table* table, std::string_view text, OnHit onHit) {
    if (!table) return;
    Cursor cursor(*table);
    for (size_t at = 0; at < text.size();) {
        const char32_t character = NextCharacter(text, at);
        if (character <= 0xFFFF) [[likely]] {
            if (!cursor.Read(static_cast<char16_t>(character), onHit)) return;
        } else if (!cursor.Read(static_cast<char16_t>(0xD800 + ((character - 0x10000) >> 10)), onHit) ||
                   !cursor.Read(static_cast<char16_t>(0xDC00 + (character & 0x3FF)), onHit)) {
            return;
        }
    }
}

template <class OnHit>
void WordsSearch::Scan(const Table* table, std::u16string_view text, OnHit onHit) {
    if (!table) return;
    Cursor cursor(*table);
    for (const char16_t c : text) {
        if (!cursor.Read(c, onHit)) return;
    }
}

bool WordsSearch::ContainsAny(std::string_view text) const {
    bool found = false;
    Scan(table(), text, [&](int, const TrieNode&) {
        found = true;
        return false;
    });
    return found;
}

WordsSearchResult WordsSearch::FindFirst(std::string_view text) const {
    WordsSearchResult result;
    Scan(table(), text, [&](int end, const TrieNode& node) {
        const Keyword& keyword = *node.Results.front();
        result = WordsSearchResult(keyword.text, end + 1 - keyword.length, end, keyword.index);
        return false;
    });
    return result;
}

std::vector<WordsSearchResult> WordsSearch::FindAll(std::string_view text) const {
    std::vector<WordsSearchResult> results;
    Scan(table(), text, [&](int end, const TrieNode& node) {
        for (const Keyword* keyword : node.Results)
            results.emplace_back(keyword->text, end + 1 - keyword->length, end, keyword->index);
        return true;
    });
    return results;
}

std::string WordsSearch::Replace(std::string_view text, char16_t replaceChar) const {
    const Table* search = table();
    if (!search) return std::string(text);
    std::u16string units = Engine::ToUtf16(text);
    bool changed = false;
    // A hit rewrites only what the scan has read already.
    Scan(search, std::u16string_view(units), [&](int end, const TrieNode& node) {
        const int length = node.Results.front()->length;
        std::fill(units.begin() + (end + 1 - length), units.begin() + (end + 1), replaceChar);
        changed = true;
        return true;
    });
    return changed ? Engine::ToUtf8(units) : std::string(text);
}

}  // namespace XFramework
