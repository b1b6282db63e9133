#pragma once

#include <type_traits>

#include "engine/meta/Binding.h"

// Include this in .cpp files only; a header needs just the declaration that Object.h gives.
namespace Engine {

/// Describes a type, in its `static void Describe(TypeBuilder<T>&)`.
///
/// A function is a member function, or a free function or lambda whose first parameter is the receiver.
/// Its parameters say what it takes:
///   Class&                        a live object
///   Class*, Ref<Class>            an object, or nil or a destroyed object as empty
///   std::optional<V>, Delegate    the value or nil
///   V& and V* (V not an object)   a ref and an out argument; both come back as further results
///   Value, Arguments              anything, and all remaining arguments
/// Lua's arithmetic finds static methods named as its metamethods, "__add" and so on.
/// A container returned by mutable reference becomes a live view, so it must be static or a member of the receiver.
template <class T>
class TypeBuilder {
public:
    using Defaults = std::initializer_list<Value>;

    TypeBuilder() : m_writer(Type::Of(typeid(T))) {}

    /// A data member that Lua reads and writes.
    template <class V, class Class>
    TypeBuilder& Field(std::string_view name, V Class::*member) {
        return AddData(name, TypeWriter::PlainField, member);
    }
    /// A data member that Lua only reads.
    template <class V, class Class>
    TypeBuilder& ReadOnly(std::string_view name, V Class::*member) {
        return Property(name, [member](T& self) -> const V& { return self.*member; });
    }
    /// As `Field`, and also set by saved data and copied with a template.
    template <class V, class Class>
    TypeBuilder& Saved(std::string_view name, V Class::*member) {
        return AddData(name, TypeWriter::SavedField, member);
    }
    /// A saved property. Its setter also runs before the component's `Awake`.
    template <class Getter, class Setter>
    TypeBuilder& Saved(std::string_view name, Getter getter, Setter setter) {
        return AddProperty<T>(name, TypeWriter::SavedField, getter, setter);
    }
    /// Saved, but out of Lua's reach.
    template <class V, class Class>
    TypeBuilder& SavedOnly(std::string_view name, V Class::*member) {
        return AddData(name, TypeWriter::SavedField | TypeWriter::PrivateField, member);
    }
    template <class Getter, class Setter = std::nullptr_t>
    TypeBuilder& Property(std::string_view name, Getter getter, Setter setter = nullptr) {
        return AddProperty<T>(name, TypeWriter::PlainField, getter, setter);
    }

    /// A static variable; Lua only reads one that is const.
    template <class V>
    TypeBuilder& StaticField(std::string_view name, V* variable) {
        const auto getter = [variable]() -> V& { return *variable; };
        if constexpr (std::is_const_v<V>)
            return StaticProperty(name, getter);
        else
            return StaticProperty(name, getter, [variable](V value) { *variable = std::move(value); });
    }
    template <class Getter, class Setter = std::nullptr_t>
    TypeBuilder& StaticProperty(std::string_view name, Getter getter, Setter setter = nullptr) {
        return AddProperty<void>(name, TypeWriter::StaticMember, getter, setter);
    }
    template <class V>
    TypeBuilder& Constant(std::string_view name, V value) {
        return StaticProperty(name, [value] { return value; });
    }

    /// A method, which is also a message of that name. Naming it again adds an overload.
    template <class Callable>
    TypeBuilder& Method(std::string_view name, Callable function, Defaults defaults = {}) {
        m_writer.AddMethod(name, false, Detail::Bind<T>(function), defaults);
        return *this;
    }
    template <class Callable>
    TypeBuilder& Static(std::string_view name, Callable function, Defaults defaults = {}) {
        m_writer.AddMethod(name, true, Detail::Bind<void>(function), defaults);
        return *this;
    }

    /// What `T(...)` does in Lua. Components need none.
    template <class... Args>
    TypeBuilder& Constructor(Defaults defaults = {}) {
        if constexpr (Detail::ObjectClass<T>)
            return Factory([](Args... args) { return New<T>(std::forward<Args>(args)...); }, defaults);
        else if constexpr (std::is_aggregate_v<T>)
            return Factory([](Args... args) { return T{std::forward<Args>(args)...}; }, defaults);
        else
            return Factory([](Args... args) { return T(std::forward<Args>(args)...); }, defaults);
    }
    template <class Callable>
    TypeBuilder& Factory(Callable function, Defaults defaults = {}) {
        return Static(Special::Constructor, function, defaults);
    }
    /// What `Derived()` does for every type below this one that has no constructor of its own.
    TypeBuilder& Maker(Value (*maker)(const Type& derived)) {
        m_writer.SetMaker(maker);
        return *this;
    }

    /// `o[key]` for keys that are no member's name. The key reaches the function as Lua gave it.
    template <class Getter, class Setter = std::nullptr_t>
    TypeBuilder& Indexer(Getter getter, [[maybe_unused]] Setter setter = nullptr) {
        if constexpr (!std::is_null_pointer_v<Setter>) Method(Special::IndexSetter, setter);
        return Method(Special::IndexGetter, getter);
    }
    /// Lets a string or another struct stand where this struct is expected.
    template <class Callable>
    TypeBuilder& ConvertsFrom(Callable function) {
        return Static(Special::Conversion, function);
    }

    template <class Interface>
    TypeBuilder& Implements() {
        static_assert(std::is_base_of_v<Interface, T>);
        m_writer.AddInterface(TypeOf<Interface>());
        return *this;
    }
    /// See `Type::isRecord`.
    TypeBuilder& Record() {
        m_writer.MarkRecord();
        return *this;
    }
    /// Gives the type no global name in Lua.
    TypeBuilder& Hidden() {
        m_writer.Hide();
        return *this;
    }

private:
    template <class V, class Class>
    TypeBuilder& AddData(std::string_view name, int flags, V Class::*member) {
        static_assert(!std::is_function_v<V>, "a getter needs Property, or a setter beside it");
        return AddProperty<T>(
            name, flags, [member](T& self) -> V& { return self.*member; },
            [member](T& self, V value) { self.*member = std::move(value); });
    }

    template <class Self, class Getter, class Setter>
    TypeBuilder& AddProperty(std::string_view name, int flags, Getter getter, [[maybe_unused]] Setter setter) {
        if constexpr (std::is_null_pointer_v<Setter>)
            m_writer.AddField(name, flags, Detail::Bind<Self>(getter), {});
        else
            m_writer.AddField(name, flags, Detail::Bind<Self>(getter), Detail::Bind<Self>(setter));
        return *this;
    }

    TypeWriter m_writer;
};

/// Enters a class under its full name and runs its own `Describe`, if it has one. `Base` is the nearest registered
/// class that it derives from. A class that is not an `Object` is a struct: Lua holds copies of it.
template <class T, class Base = Object>
TypeBuilder<T> Register(std::string_view fullName) {
    TypeWriter writer(Type::Of(typeid(T)));
    if constexpr (Detail::ObjectClass<T>) {
        static_assert(std::is_base_of_v<Base, T>);
        writer.Begin(fullName, Type::Category::Object, std::is_same_v<T, Base> ? nullptr : &TypeOf<Base>());
        if constexpr (std::is_default_constructible_v<T>) writer.SetCreate([] { return Ref<Object>(New<T>()); });
    } else {
        writer.Begin(fullName, Type::Category::Struct, nullptr);
        if constexpr (std::is_copy_constructible_v<T>) {
            writer.SetBox([](const void* data) { return ToValue(*static_cast<const T*>(data)); });
        }
        if constexpr (std::equality_comparable<T>) {
            writer.SetEqual(
                [](const void* a, const void* b) { return *static_cast<const T*>(a) == *static_cast<const T*>(b); });
        }
    }
    TypeBuilder<T> builder;
    if constexpr (requires { T::Describe(builder); }) T::Describe(builder);
    return builder;
}

/// Adds members to a type that a lower folder has registered. The types below it inherit them.
template <class T>
TypeBuilder<T> Extend() {
    return {};
}

template <class E>
TypeBuilder<E> RegisterEnum(std::string_view fullName, std::initializer_list<std::pair<const char*, E>> enumerators) {
    TypeWriter writer(Type::Of(typeid(E)));
    writer.Begin(fullName, Type::Category::Enum, nullptr);
    for (const auto& [name, value] : enumerators) writer.AddEnumerator(name, static_cast<int64_t>(value));
    return {};
}

/// Gives a kind of `Event` a name by which Lua can make one.
template <class AnEvent>
void RegisterEvent(std::string_view fullName) {
    TypeWriter writer(TypeWriter::NewType());
    writer.Begin(fullName, Type::Category::Object, &TypeOf<EventListeners>());
    writer.SetMaker([](const Type&) { return ToValue(AnEvent()); });
}

/// Picks one of a function's overloads by its parameters: `Overload<int>(&Pool::At)`.
template <class... P>
struct OverloadPicker {
    template <class Result>
    constexpr auto operator()(Result (*function)(P...)) const {
        return function;
    }
    template <class Result, class Class>
    constexpr auto operator()(Result (Class::*function)(P...)) const {
        return function;
    }
    template <class Result, class Class>
    constexpr auto operator()(Result (Class::*function)(P...) const) const {
        return function;
    }
};

template <class... P>
inline constexpr OverloadPicker<P...> Overload;

}  // namespace Engine
