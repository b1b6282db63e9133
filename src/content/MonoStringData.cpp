/*
 * Looks up and changes texts in named lists of key and value pairs. A script's index key passes
 * through GetByKey or SetByKey, which turn it into a position or a text key and call the matching
 * Get or Set. On the component, a single key goes to the first list; on a list, it goes to that
 * list's pairs. Searches by text run from the front and stop at the first match.
 */
#include "content/MonoStringData.h"

#include <limits>

#include "engine/meta/TypeBuilder.h"

namespace XFramework {
namespace {

using Text = std::optional<std::string>;

/// A whole number as a position; one beyond what a position can be is none.
std::optional<int> PositionOf(const Engine::Value& key) {
    const std::optional<int64_t> index = key.AsWhole();
    // Checked at 64 bits before the cast below, which could otherwise fold a large number onto a
    // valid position: 4294967296 would become 0.
    if (!index || *index < 0 || *index > std::numeric_limits<int>::max()) return std::nullopt;
    return static_cast<int>(*index);
}

/// By position when the key is a whole number, else by text.
template <class Holder>
Text GetByKey(const Holder& holder, const Engine::Value& key) {
    // A whole number is settled here even when it is out of range: -1 gives none and is not tried
    // as a text key.
    if (key.AsWhole()) {
        const std::optional<int> index = PositionOf(key);
        return index ? holder.Get(*index) : std::nullopt;
    }
    if (key.kind() == Engine::Value::Kind::String) return holder.Get(key.string());
    return std::nullopt;
}

// Sorts keys the same way as GetByKey; a key that is neither a whole number nor a string is
// ignored.
template <class Holder>
void SetByKey(Holder& holder, const Engine::Value& key, const std::string& value) {
    if (key.AsWhole()) {
        if (const std::optional<int> index = PositionOf(key)) holder.Set(*index, value);
    } else if (key.kind() == Engine::Value::Kind::String)
        holder.Set(key.string(), value);
}

}  // namespace

void MonoStringData::Kvp::Describe(Engine::TypeBuilder<Kvp>& type) { type.Saved("k", &Kvp::k).Saved("v", &Kvp::v); }

void MonoStringData::Map::Describe(Engine::TypeBuilder<Map>& type) {
    type.Saved("m_Name", &Map::m_Name)
        .Saved("m_Map", &Map::m_Map)
        .Property("name", &Map::name)
        .Indexer([](const Map& self, const Engine::Value& key) { return GetByKey(self, key); },
                 [](Map& self, const Engine::Value& key, const std::string& value) { SetByKey(self, key, value); });
}

void MonoStringData::Describe(Engine::TypeBuilder<MonoStringData>& type) {
    using Self = MonoStringData;
    // The named methods are reads; writes go through the indexer and so reach the first list.
    type.Saved("m_Map", &Self::m_Map)
        .Indexer([](const Self& self, const Engine::Value& key) { return GetByKey(self, key); },
                 [](Self& self, const Engine::Value& key, const std::string& value) { SetByKey(self, key, value); })
        .Method("Get", Engine::Overload<int, int>(&Self::Get))
        .Method("Get", Engine::Overload<int>(&Self::Get))
        .Method("Get", Engine::Overload<const std::string&, const std::string&>(&Self::Get))
        .Method("Get", Engine::Overload<const std::string&>(&Self::Get));
}

Text MonoStringData::Map::Get(int index) const {
    if (index < 0 || static_cast<size_t>(index) >= m_Map.size()) return std::nullopt;
    // An empty text is still a result, distinct from the none given for a position outside the
    // list.
    return m_Map[static_cast<size_t>(index)].v;
}

Text MonoStringData::Map::Get(const std::string& key) const {
    for (const Kvp& pair : m_Map) {
        if (pair.k == key) return pair.v;
    }
    return std::nullopt;
}

void MonoStringData::Map::Set(int index, const std::string& value) {
    if (index >= 0 && static_cast<size_t>(index) < m_Map.size()) m_Map[static_cast<size_t>(index)].v = value;
}

void MonoStringData::Map::Set(const std::string& key, const std::string& value) {
    for (Kvp& pair : m_Map) {
        // With duplicate keys just the first pair changes, which is also the one Get reads.
        if (pair.k == key) {
            pair.v = value;
            return;
        }
    }
}

// The first number picks the list and the second the pair in it: Get(1, 0) reads the first pair of
// the second list.
Text MonoStringData::Get(int index0, int index1) const {
    if (index0 < 0 || static_cast<size_t>(index0) >= m_Map.size()) return std::nullopt;
    return m_Map[static_cast<size_t>(index0)].Get(index1);
}

Text MonoStringData::Get(int index) const { return m_Map.empty() ? std::nullopt : m_Map.front().Get(index); }

Text MonoStringData::Get(const std::string& index0, const std::string& index1) const {
    for (const Map& map : m_Map) {
        // The first list of that name decides. If it lacks the key the result is none, even if a
        // later list of the same name has it.
        if (map.m_Name == index0) return map.Get(index1);
    }
    return std::nullopt;
}

Text MonoStringData::Get(const std::string& index) const {
    return m_Map.empty() ? std::nullopt : m_Map.front().Get(index);
}

void MonoStringData::Set(int index, const std::string& value) {
    if (!m_Map.empty()) m_Map.front().Set(index, value);
}

void MonoStringData::Set(const std::string& key, const std::string& value) {
    if (!m_Map.empty()) m_Map.front().Set(key, value);
}

}  // namespace XFramework
