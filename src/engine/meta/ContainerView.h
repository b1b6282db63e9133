#pragma once

#include "engine/meta/Convert.h"

namespace Engine::Detail {

template <class T>
inline constexpr bool IsContainer = MapClass<T>;
template <class T>
inline constexpr bool IsContainer<std::vector<T>> = true;
template <class T, size_t Count>
inline constexpr bool IsContainer<std::array<T, Count>> = true;

/// A live view of a container that is a member of `owner`, or static when there is no owner.
template <class Container>
class ContainerView final : public Collection {
public:
    ContainerView(Container& container, Object* owner) : m_container(&container), m_owner(owner) {}

    Value Get(const Value& key) const override {
        const Container& items = container();
        if constexpr (MapClass<Container>) {
            using Key = typename Container::key_type;
            if (Convert<Key>::Fits(key) == Fit::No) return {};
            const auto found = items.find(FromValue<Key>(key));
            return found == items.end() ? Value() : ToValue(found->second);
        } else {
            const size_t index = IndexOf(key);
            return index < items.size() ? Convert<typename Container::value_type>::To(items[index]) : Value();
        }
    }

    void Set(const Value& key, const Value& value) override {
        if constexpr (MapClass<Container>) {
            const typename Container::key_type name = FromValue<typename Container::key_type>(key);
            if (value.IsNil())
                container().erase(name);
            else
                container().insert_or_assign(name, FromValue<typename Container::mapped_type>(value));
        } else {
            SetItem(IndexOf(key), value);
        }
    }

    size_t Length() const override { return MapClass<Container> ? 0 : container().size(); }
    Value::Map Entries() const override { return ToValue(std::as_const(container())).Entries(); }
    const void* identity() const override { return m_container; }

private:
    Container& container() const {
        if (m_owner.identity() && !m_owner) ThrowDead(true);
        return *m_container;
    }

    /// A key that is no position gives an index beyond any container.
    static size_t IndexOf(const Value& key) { return static_cast<size_t>(key.AsWhole().value_or(0)) - 1; }

    /// As in a Lua table, a list grows by writing just past its end and shrinks by clearing its last element.
    void SetItem(size_t index, const Value& value) {
        using Item = typename Container::value_type;
        Container& items = container();
        if constexpr (requires { items.pop_back(); }) {
            if (value.IsNil() && index == items.size()) return;
            if (value.IsNil() && !items.empty() && index == items.size() - 1) return items.pop_back();
            if (index == items.size()) return items.push_back(FromValue<Item>(value));
        }
        if (index >= items.size()) throw Error("the position is outside the list of {} elements", items.size());
        items[index] = FromValue<Item>(value);
    }

    Container* m_container;
    Ref<Object> m_owner;
};

}  // namespace Engine::Detail
