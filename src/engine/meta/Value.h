#pragma once

#include <memory>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "engine/base/Object.h"

namespace Engine {

class Collection;
class Function;

/// A value whose type is known only at run time: an argument from Lua, a saved field, a message's payload.
/// `ToValue` and `FromValue` (Convert.h) lead to and from C++ types.
class Value {
public:
    enum class Kind : uint8_t {
        Nil,
        Bool,
        Integer,
        Number,
        String,
        Object,
        Struct,
        Type,
        List,
        Map,
        Function,
        Collection,
    };
    using List = std::vector<Value>;
    using Map = std::vector<std::pair<Value, Value>>;

    /// A struct of this size or less that owns nothing is held without an allocation.
    static constexpr size_t InlineSize = 16;

    Value() = default;
    Value(std::nullptr_t) {}
    template <std::same_as<bool> T>
    Value(T flag) : m_kind(Kind::Bool), m_plain{.flag = flag} {}
    template <std::integral T>
    requires(!std::same_as<T, bool>) Value(T integer)
        : m_kind(Kind::Integer), m_plain{.integer = static_cast<int64_t>(integer)} {}
    template <std::floating_point T>
    Value(T number) : m_kind(Kind::Number), m_plain{.number = number} {}
    Value(std::string text);
    Value(const char* text) : Value(std::string(text)) {}
    template <class T>
    Value(Ref<T> object) : m_kind(object.identity() ? Kind::Object : Kind::Nil), m_object(std::move(object)) {}
    Value(const Type& type) : m_kind(Kind::Type), m_type(&type) {}
    Value(List items);
    Value(Map entries);
    Value(std::shared_ptr<Function> function);
    Value(std::shared_ptr<Collection> collection);

    static Value InlineStruct(const Type& type, const void* bytes, size_t size);
    static Value HeapStruct(const Type& type, std::shared_ptr<void> data);

    Kind kind() const { return m_kind; }
    bool IsNil() const { return m_kind == Kind::Nil; }
    bool IsNumeric() const { return m_kind == Kind::Integer || m_kind == Kind::Number; }
    bool IsTable() const { return m_kind == Kind::List || m_kind == Kind::Map || m_kind == Kind::Collection; }

    // Each of these is for a value of its own kind; a number is also read from an integer.
    bool flag() const { return m_plain.flag; }
    int64_t integer() const { return m_plain.integer; }
    double number() const { return m_kind == Kind::Integer ? static_cast<double>(m_plain.integer) : m_plain.number; }
    const std::string& string() const { return *static_cast<const std::string*>(m_heap.get()); }
    const Type& type() const { return *m_type; }
    std::shared_ptr<Function> function() const { return std::static_pointer_cast<Function>(m_heap); }
    Collection& collection() const { return *static_cast<Collection*>(m_heap.get()); }
    const void* structData() const { return m_heap ? m_heap.get() : m_plain.bytes; }
    /// The struct for writing; other copies of this value are not affected.
    void* EditStruct();

    /// Empty for any other kind, and for an object that has been destroyed.
    const Ref<Object>& object() const { return m_object; }
    /// Whether the value owns anything, so that its destructor has work to do.
    bool IsPlain() const { return !m_heap && m_kind != Kind::Object; }

    /// An integer, or a number without a fraction.
    std::optional<int64_t> AsWhole() const;
    /// The elements of a table, in order, and its keys with their values. Both throw for anything else.
    List Items() const;
    Map Entries() const;

    /// The value as a log line shows it.
    std::string ToString() const;
    /// What kind of value it is, for error messages.
    std::string KindName() const;

    /// Numbers, texts and structs compare by content, everything else by identity.
    bool operator==(const Value& other) const;

private:
    Kind m_kind = Kind::Nil;
    union {
        bool flag;
        int64_t integer;
        double number;
        std::byte bytes[InlineSize];
    } m_plain{};
    const Type* m_type = nullptr;
    Ref<Object> m_object;
    std::shared_ptr<void> m_heap;
};

using Arguments = std::span<const Value>;

/// A callable of any signature, such as a Lua function.
class Function {
public:
    /// One run of a function that may yield.
    class Steps {
    public:
        virtual ~Steps() = default;
        /// Runs on to the next yield and gives what was yielded; nothing once the function has ended.
        virtual std::optional<Value> Next() = 0;
    };

    virtual ~Function() = default;
    /// Gives the first result.
    virtual Value Call(Arguments arguments) = 0;
    /// Throws for a function that cannot yield.
    virtual std::unique_ptr<Steps> Begin();
    virtual bool IsAlive() const = 0;
    virtual bool SameAs(const Function& other) const = 0;
};

/// A table that lives elsewhere: one of Lua's, or a live view of an object's container. Positions count from 1.
class Collection {
public:
    virtual ~Collection() = default;
    virtual Value Get(const Value& key) const = 0;
    virtual void Set(const Value& key, const Value& value) = 0;
    virtual size_t Length() const = 0;
    virtual Value::Map Entries() const = 0;
    virtual const void* identity() const = 0;
};

/// How well a value suits a parameter. Of several overloads, the one that is suited best is called.
enum class Fit { No, Anything, Loose, Exact };

template <class T>
struct Convert;

}  // namespace Engine
