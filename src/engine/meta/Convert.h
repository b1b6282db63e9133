#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Error.h"
#include "engine/base/Event.h"
#include "engine/meta/Type.h"

// `Convert<T>` says how a C++ type and a `Value` become each other:
//   Name()   what the type is called in messages
//   Fits(v)  how well a value suits it
//   From(v)  a value that fits, as a T
//   To(t)    a T as a value
// The aliases `Class`, `Item` and `Key`, where it has them, tell the reader of saved objects what lies inside.
namespace Engine {

template <class T>
Value ToValue(T&& value) {
    return Convert<std::remove_cvref_t<T>>::To(std::forward<T>(value));
}

template <class T>
constexpr Shape MakeShape();

template <class T>
inline constexpr Shape ShapeOf = MakeShape<T>();

template <class T>
constexpr Shape MakeShape() {
    using C = Convert<T>;
    Shape shape{&C::Name, &C::Fits};
    if constexpr (requires { typename C::Class; }) shape.type = &TypeOf<typename C::Class>;
    if constexpr (requires { typename C::Item; }) shape.item = &ShapeOf<typename C::Item>;
    if constexpr (requires { typename C::Key; }) shape.key = &ShapeOf<typename C::Key>;
    return shape;
}

namespace Detail {

[[noreturn]] void ThrowMismatch(const Shape& expected, const Value& given);

Fit FitsStruct(const Type& type, const Value& value);
Value ConvertToStruct(const Type& type, const Value& value);
Fit FitsObject(const Type& type, const Value& value);
Fit FitsReference(const Type& type, const Value& value);
Object* ToReference(const Type& type, const Value& value);
Fit FitsEnum(const Type& type, const Value& value);
int64_t ToEnum(const Type& type, const Value& value);

template <class T>
concept ObjectClass = std::is_base_of_v<Object, T>;

template <class T>
concept MapClass = requires {
    typename T::mapped_type;
};

}  // namespace Detail

/// Throws a CastError for a value that does not fit.
template <class T>
decltype(auto) FromValue(const Value& value) {
    using Plain = std::remove_cvref_t<T>;
    if (Convert<Plain>::Fits(value) == Fit::No) Detail::ThrowMismatch(ShapeOf<Plain>, value);
    return Convert<Plain>::From(value);
}

/// A struct is copied. It is also made from a table of its saved fields, and by its described conversions.
template <class T>
struct Convert {
    static_assert(std::is_class_v<T> && std::is_copy_constructible_v<T>, "this type cannot become a value");

    using Class = T;
    static std::string Name() { return TypeOf<T>().fullName(); }
    static Fit Fits(const Value& value) { return Detail::FitsStruct(TypeOf<T>(), value); }
    static T From(const Value& value) {
        if (value.kind() == Value::Kind::Struct && &value.type() == &TypeOf<T>()) return Unbox(value);
        if (!value.IsTable()) return Unbox(Detail::ConvertToStruct(TypeOf<T>(), value));
        if constexpr (std::is_default_constructible_v<T>) {
            T result = T();
            TypeOf<T>().Fill(Receiver::Struct(&result), value);
            return result;
        } else {
            Detail::ThrowMismatch(ShapeOf<T>, value);
        }
    }
    static Value To(const T& data) {
        if constexpr (std::is_trivially_destructible_v<T> && sizeof(T) <= Value::InlineSize)
            return Value::InlineStruct(TypeOf<T>(), &data, sizeof(T));
        else
            return Value::HeapStruct(TypeOf<T>(), std::make_shared<T>(data));
    }

private:
    static const T& Unbox(const Value& value) { return *static_cast<const T*>(value.structData()); }
};

template <>
struct Convert<Value> {
    static std::string Name() { return "any"; }
    static Fit Fits(const Value&) { return Fit::Anything; }
    static const Value& From(const Value& value) { return value; }
    static Value To(Value value) { return value; }
};

template <>
struct Convert<bool> {
    static std::string Name() { return "boolean"; }
    static Fit Fits(const Value& value) { return value.kind() == Value::Kind::Bool ? Fit::Exact : Fit::No; }
    static bool From(const Value& value) { return value.flag(); }
    static Value To(bool flag) { return flag; }
};

template <std::integral T>
struct Convert<T> {
    static std::string Name() { return "integer"; }
    static Fit Fits(const Value& value) {
        if (value.kind() == Value::Kind::Integer) return std::in_range<T>(value.integer()) ? Fit::Exact : Fit::No;
        const std::optional<int64_t> whole = value.AsWhole();
        return whole && std::in_range<T>(*whole) ? Fit::Loose : Fit::No;
    }
    static T From(const Value& value) {
        return value.kind() == Value::Kind::Integer ? static_cast<T>(value.integer()) : static_cast<T>(value.number());
    }
    static Value To(T integer) { return integer; }
};

template <std::floating_point T>
struct Convert<T> {
    static std::string Name() { return "number"; }
    static Fit Fits(const Value& value) {
        return value.kind() == Value::Kind::Number ? Fit::Exact : value.IsNumeric() ? Fit::Loose : Fit::No;
    }
    static T From(const Value& value) { return static_cast<T>(value.number()); }
    static Value To(T number) { return number; }
};

/// An integer; saved data may also give the name.
template <class T>
requires std::is_enum_v<T>
struct Convert<T> {
    static std::string Name() { return TypeOf<T>().fullName(); }
    static Fit Fits(const Value& value) { return Detail::FitsEnum(TypeOf<T>(), value); }
    static T From(const Value& value) { return static_cast<T>(Detail::ToEnum(TypeOf<T>(), value)); }
    static Value To(T enumerator) { return static_cast<int64_t>(enumerator); }
};

template <>
struct Convert<std::string> {
    static std::string Name() { return "string"; }
    static Fit Fits(const Value& value) { return value.kind() == Value::Kind::String ? Fit::Exact : Fit::No; }
    static const std::string& From(const Value& value) { return value.string(); }
    static Value To(std::string text) { return text; }
};

template <>
struct Convert<std::string_view> : Convert<std::string> {
    static Value To(std::string_view text) { return std::string(text); }
};

template <class T>
struct Convert<std::optional<T>> {
    static std::string Name() { return Convert<T>::Name() + " or nil"; }
    static Fit Fits(const Value& value) { return value.IsNil() ? Fit::Loose : Convert<T>::Fits(value); }
    static std::optional<T> From(const Value& value) {
        return value.IsNil() ? std::nullopt : std::optional<T>(Convert<T>::From(value));
    }
    static Value To(const std::optional<T>& optional) { return optional ? Convert<T>::To(*optional) : Value(); }
};

template <>
struct Convert<Type> {
    static std::string Name() { return "type"; }
    static Fit Fits(const Value& value) { return value.kind() == Value::Kind::Type ? Fit::Exact : Fit::No; }
    static const Type& From(const Value& value) { return value.type(); }
    static Value To(const Type& type) { return type; }
};

template <>
struct Convert<const Type*> : Convert<Type> {
    static Fit Fits(const Value& value) { return value.IsNil() ? Fit::Loose : Convert<Type>::Fits(value); }
    static const Type* From(const Value& value) { return value.IsNil() ? nullptr : &value.type(); }
    static Value To(const Type* type) { return type ? Value(*type) : Value(); }
};

/// `T&` takes a live object and nothing else.
template <Detail::ObjectClass T>
struct Convert<T> {
    static std::string Name() { return TypeOf<T>().fullName(); }
    static Fit Fits(const Value& value) { return Detail::FitsObject(TypeOf<T>(), value); }
    static T& From(const Value& value) { return static_cast<T&>(*value.object()); }
    static Value To(const T& object) { return Ref<Object>(const_cast<T&>(object)); }
};

/// `T*` and `Ref<T>` also take nil and a destroyed object, as empty; a record is also made from a table.
template <Detail::ObjectClass T>
struct Convert<T*> {
    using Class = std::remove_const_t<T>;
    static std::string Name() { return TypeOf<Class>().fullName() + " or nil"; }
    static Fit Fits(const Value& value) { return Detail::FitsReference(TypeOf<Class>(), value); }
    static T* From(const Value& value) { return static_cast<T*>(Detail::ToReference(TypeOf<Class>(), value)); }
    static Value To(T* object) { return Ref<Object>(const_cast<Class*>(object)); }
};

template <class T>
struct Convert<Ref<T>> : Convert<T*> {
    static Ref<T> From(const Value& value) { return Convert<T*>::From(value); }
    static Value To(const Ref<T>& object) { return Convert<T*>::To(object.Get()); }
};

namespace Detail {

template <class Sequence>
struct ConvertSequence {
    using Item = typename Sequence::value_type;
    static std::string Name() { return "list of " + Convert<Item>::Name(); }
    static Fit Fits(const Value& value) { return value.IsTable() ? Fit::Loose : Fit::No; }
    static Value To(const Sequence& sequence) {
        Value::List items;
        items.reserve(sequence.size());
        for (const Item& item : sequence) items.push_back(Convert<Item>::To(item));
        return items;
    }
};

}  // namespace Detail

template <class T>
struct Convert<std::vector<T>> : Detail::ConvertSequence<std::vector<T>> {
    static std::vector<T> From(const Value& value) {
        std::vector<T> items;
        for (const Value& item : value.Items()) items.push_back(FromValue<T>(item));
        return items;
    }
};

template <class T, size_t Count>
struct Convert<std::array<T, Count>> : Detail::ConvertSequence<std::array<T, Count>> {
    static std::array<T, Count> From(const Value& value) {
        const Value::List given = value.Items();
        if (given.size() != Count) throw CastError("expected {} elements, got {}", Count, given.size());
        std::array<T, Count> items;
        for (size_t i = 0; i < Count; ++i) items[i] = FromValue<T>(given[i]);
        return items;
    }
};

template <Detail::MapClass T>
struct Convert<T> {
    using Key = typename T::key_type;
    using Item = typename T::mapped_type;
    static std::string Name() { return "map from " + Convert<Key>::Name() + " to " + Convert<Item>::Name(); }
    static Fit Fits(const Value& value) { return value.IsTable() ? Fit::Loose : Fit::No; }
    static T From(const Value& value) {
        T map;
        for (const auto& [key, item] : value.Entries()) map.emplace(FromValue<Key>(key), FromValue<Item>(item));
        return map;
    }
    static Value To(const T& map) { return Entries(map); }
    static Value::Map Entries(const T& map) {
        Value::Map entries;
        for (const auto& [key, item] : map) entries.emplace_back(ToValue(key), ToValue(item));
        return entries;
    }
};

namespace Detail {

/// The argument at a position, or nil.
const Value& ArgumentOrNil(Arguments arguments, size_t position);

/// Calls `function(Args...)` with values.
template <class... Args, class Callable>
decltype(auto) CallWithValues(const Callable& function, Arguments arguments) {
    return [&]<size_t... I>(std::index_sequence<I...>)->decltype(auto) {
        return function(FromValue<Args>(ArgumentOrNil(arguments, I))...);
    }
    (std::index_sequence_for<Args...>());
}

/// A dynamic function behind a typed delegate.
template <class Result, class... Args>
struct FunctionTarget final : Delegate<Result(Args...)>::Target {
    explicit FunctionTarget(std::shared_ptr<Function> function) : function(std::move(function)) {}

    Result Call(Args... args) override {
        const std::array<Value, sizeof...(Args)> arguments{ToValue(args)...};
        [[maybe_unused]] const Value result = function->Call(arguments);
        // A predicate answers as a Lua condition does.
        if constexpr (std::is_same_v<Result, bool>)
            return result.kind() == Value::Kind::Bool ? result.flag() : !result.IsNil();
        else if constexpr (!std::is_void_v<Result>)
            return FromValue<Result>(result);
    }
    bool IsAlive() const override { return function->IsAlive(); }
    bool SameAs(const DelegateTarget& other) const override {
        const auto* same = dynamic_cast<const FunctionTarget*>(&other);
        return same && function->SameAs(*same->function);
    }

    std::shared_ptr<Function> function;
};

/// A typed delegate behind a dynamic function.
template <class Result, class... Args>
struct DelegateFunction final : Function {
    explicit DelegateFunction(Delegate<Result(Args...)> delegate) : delegate(std::move(delegate)) {}

    Value Call(Arguments arguments) override {
        if constexpr (std::is_void_v<Result>) {
            CallWithValues<Args...>(delegate, arguments);
            return {};
        } else {
            return ToValue(CallWithValues<Args...>(delegate, arguments));
        }
    }
    bool IsAlive() const override { return static_cast<bool>(delegate); }
    bool SameAs(const Function& other) const override {
        const auto* same = dynamic_cast<const DelegateFunction*>(&other);
        return same && delegate == same->delegate;
    }

    Delegate<Result(Args...)> delegate;
};

}  // namespace Detail

template <class Result, class... Args>
struct Convert<Delegate<Result(Args...)>> {
    using Callback = Delegate<Result(Args...)>;
    using Wrapped = Detail::FunctionTarget<Result, Args...>;
    using Wrapper = Detail::DelegateFunction<Result, Args...>;

    static std::string Name() { return "function or nil"; }
    static Fit Fits(const Value& value) {
        return value.kind() == Value::Kind::Function ? Fit::Exact : value.IsNil() ? Fit::Loose : Fit::No;
    }
    static Callback From(const Value& value) {
        if (value.IsNil()) return {};
        if (const auto* wrapper = dynamic_cast<const Wrapper*>(value.function().get())) return wrapper->delegate;
        return Callback(std::shared_ptr<typename Callback::Target>(std::make_shared<Wrapped>(value.function())));
    }
    static Value To(const Callback& callback) {
        if (!callback) return {};
        if (const auto* wrapped = dynamic_cast<const Wrapped*>(callback.target().get())) return wrapped->function;
        return std::shared_ptr<Function>(std::make_shared<Wrapper>(callback));
    }
};

/// How values become the listeners and the arguments of one kind of event.
struct EventSignature {
    std::shared_ptr<DelegateTarget> (*toListener)(const Value&);
    void (*invoke)(EventListeners&, Arguments);
};

/// An event is the object that holds its listeners; nil gives a new one.
template <class... Args>
struct Convert<Event<Args...>> {
    static std::string Name() { return "event"; }
    static Fit Fits(const Value& value) {
        const auto* listeners = value.object().As<EventListeners>();
        return listeners && listeners->signature == &signature ? Fit::Exact : value.IsNil() ? Fit::Loose : Fit::No;
    }
    static Event<Args...> From(const Value& value) { return Event<Args...>(value.object().As<EventListeners>()); }
    static Value To(const Event<Args...>& event) {
        event.listeners().signature = &signature;
        return Ref<Object>(event.listeners());
    }

private:
    static std::shared_ptr<DelegateTarget> ToListener(const Value& value) {
        return FromValue<Delegate<void(Args...)>>(value).target();
    }
    static void Invoke(EventListeners& listeners, Arguments arguments) {
        const Event<Args...> event(listeners);
        Detail::CallWithValues<Args...>([&](Args... args) { event.Invoke(args...); }, arguments);
    }
    static constexpr EventSignature signature{&ToListener, &Invoke};
};

}  // namespace Engine
