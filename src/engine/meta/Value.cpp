/*
 * Implements the run-time typed value: building one, reading it as a whole number or a table,
 * turning it into text and comparing it. Strings, tables, functions and heap structs sit behind
 * one `shared_ptr<void>`, which copies of a value share, and the kind tells which cast is right.
 * Inline structs leave that pointer null. `EditStruct` separates a shared struct before it is
 * written to.
 */
#include "engine/meta/Value.h"

#include <cmath>
#include <cstring>

#include "engine/base/Error.h"
#include "engine/meta/Type.h"

namespace Engine {
namespace {

// Whole numbers below 1e14 keep one decimal, so 3.0 doesn't read like the integer 3. The rest take
// 14 significant digits: 1e15 gives "1e+15". Infinity and NaN fail the test and go that way too.
std::string NumberToText(double number) {
    return fmt::format(
        number == std::floor(number) && std::abs(number) < 1e14 ? fmt::runtime("{:.1f}") : fmt::runtime("{:.14g}"),
        number);
}

/// An object or a struct, by its own "ToString" when it has one.
std::string InstanceToText(Value value, const Type& type) {
    const Overloads toString = type.FindMethods("ToString");
    if (toString.methods.empty()) return type.fullName();
    FirstResult result;
    toString.Invoke(Receiver::Of(value), {}, result);
    return result.value.ToString();
}

}  // namespace

Value::Value(std::string text) : m_kind(Kind::String), m_heap(std::make_shared<std::string>(std::move(text))) {}
Value::Value(List items) : m_kind(Kind::List), m_heap(std::make_shared<List>(std::move(items))) {}
Value::Value(Map entries) : m_kind(Kind::Map), m_heap(std::make_shared<Map>(std::move(entries))) {}
// Functions and collections must be stored as pointers to their base class, since `function()` and
// `collection()` cast the void pointer straight back to it.
Value::Value(std::shared_ptr<Function> function) : m_kind(Kind::Function), m_heap(std::move(function)) {}
Value::Value(std::shared_ptr<Collection> collection) : m_kind(Kind::Collection), m_heap(std::move(collection)) {}

// `size` must not exceed `InlineSize`, the room in `m_plain.bytes`. The null heap pointer is what
// sends `structData` to those bytes.
Value Value::InlineStruct(const Type& type, const void* bytes, size_t size) {
    Value value = HeapStruct(type, nullptr);
    std::memcpy(value.m_plain.bytes, bytes, size);
    return value;
}

Value Value::HeapStruct(const Type& type, std::shared_ptr<void> data) {
    Value value(type);
    value.m_kind = Kind::Struct;
    value.m_heap = std::move(data);
    return value;
}

void* Value::EditStruct() {
    if (m_type->category() == Type::Category::Undescribed) throw Error("{} is not registered", m_type->fullName());
    // The copy is complete before the assignment lets go of the shared data. An inline struct has
    // a use count of 0 and needs none, as each value has its own bytes.
    if (m_heap.use_count() > 1) *this = m_type->Box(m_heap.get());
    return m_heap ? m_heap.get() : m_plain.bytes;
}

std::optional<int64_t> Value::AsWhole() const {
    if (m_kind == Kind::Integer) return integer();
    // 2.0 gives 2, 2.5 nothing. NaN fails the comparison with its floor, infinity the bound, which
    // also keeps the cast within `int64_t`.
    const bool whole = m_kind == Kind::Number && number() == std::floor(number()) && std::abs(number()) < 0x1p63;
    return whole ? std::optional(static_cast<int64_t>(number())) : std::nullopt;
}

Value::List Value::Items() const {
    if (m_kind == Kind::List) return *static_cast<const List*>(m_heap.get());
    if (m_kind != Kind::Collection) throw CastError("expected a list, got {}", KindName());
    List items;
    for (size_t i = 1, length = collection().Length(); i <= length; ++i) items.push_back(collection().Get(i));
    return items;
}

Value::Map Value::Entries() const {
    if (m_kind == Kind::Map) return *static_cast<const Map*>(m_heap.get());
    if (m_kind == Kind::Collection) return collection().Entries();
    Map entries;
    for (Value& item : Items()) entries.emplace_back(entries.size() + 1, std::move(item));
    return entries;
}

std::string Value::ToString() const {
    switch (m_kind) {
        case Kind::Bool: return flag() ? "true" : "false";
        case Kind::Integer: return std::to_string(integer());
        case Kind::Number: return NumberToText(number());
        case Kind::String: return string();
        case Kind::Object: return m_object ? InstanceToText(*this, TypeOf(*m_object)) : KindName();
        case Kind::Struct: return InstanceToText(*this, type());
        case Kind::Type: return type().fullName();
        default: return KindName();
    }
}

std::string Value::KindName() const {
    switch (m_kind) {
        case Kind::Nil: return "nil";
        case Kind::Bool: return "boolean";
        case Kind::Integer: return fmt::format("the integer {}", integer());
        case Kind::Number: return fmt::format("the number {}", number());
        case Kind::String: return "string";
        case Kind::Object: return m_object ? TypeOf(*m_object).fullName() : "a destroyed object";
        case Kind::Struct: return type().fullName();
        case Kind::Type: return "type";
        case Kind::Function: return "function";
        default: return "table";
    }
}

bool Value::operator==(const Value& other) const {
    // Integer 2 equals number 2.0. One side here must be an integer, which always has a whole
    // value, so two empty results never meet and 2 differs from 2.5.
    if (m_kind != other.m_kind) return IsNumeric() && other.IsNumeric() && AsWhole() == other.AsWhole();
    switch (m_kind) {
        case Kind::Nil: return true;
        case Kind::Bool: return flag() == other.flag();
        case Kind::Integer: return integer() == other.integer();
        case Kind::Number: return number() == other.number();
        case Kind::String: return string() == other.string();
        case Kind::Object: return m_object == other.m_object;
        // The types are compared first because `Equal` gets untyped pointers and reads both as
        // `m_type`.
        case Kind::Struct: return m_type == other.m_type && m_type->Equal(structData(), other.structData());
        case Kind::Type: return m_type == other.m_type;
        case Kind::Function: return function()->SameAs(*other.function());
        case Kind::Collection: return collection().identity() == other.collection().identity();
        // Lists and maps are equal only when they share storage; two built separately from the
        // same items differ.
        default: return m_heap == other.m_heap;
    }
}

std::unique_ptr<Function::Steps> Function::Begin() { throw CastError("only a script's function can be a routine"); }

}  // namespace Engine
