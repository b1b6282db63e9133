#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/meta/Value.h"
#include "engine/world/Component.h"

namespace XFramework {

/// Named lists of text pairs that content fills, read by position or by key. The first list serves the reads and
/// writes that name no list. Keys match exactly. A read that finds nothing gives none; a write that finds nothing
/// changes nothing.
class MonoStringData : public Engine::Component {
public:
    struct Kvp {
        static void Describe(Engine::TypeBuilder<Kvp>& type);
        std::string k;
        std::string v;
    };

    struct Map {
        static void Describe(Engine::TypeBuilder<Map>& type);
        const std::string& name() const { return m_Name; }
        std::optional<std::string> Get(int index) const;
        std::optional<std::string> Get(const std::string& key) const;
        void Set(int index, const std::string& value);
        void Set(const std::string& key, const std::string& value);

        std::string m_Name;
        std::vector<Kvp> m_Map;
    };

    static void Describe(Engine::TypeBuilder<MonoStringData>& type);

    std::optional<std::string> Get(int index0, int index1) const;
    std::optional<std::string> Get(int index) const;
    std::optional<std::string> Get(const std::string& index0, const std::string& index1) const;
    std::optional<std::string> Get(const std::string& index) const;
    void Set(int index, const std::string& value);
    void Set(const std::string& key, const std::string& value);

    std::vector<Map> m_Map;
};

}  // namespace XFramework
