#pragma once

#include <array>
#include <new>

#include "engine/meta/ContainerView.h"

// Turns a C++ function into a Method. Only TypeBuilder uses this.
namespace Engine::Detail {

enum class Passing { In, Out, InOut, Rest };

struct Parameter {
    const Shape* shape;
    Passing passing;
};

/// A method with its shapes and its thunk, and room for its function.
Method NewMethod(const Shape* result, std::initializer_list<Parameter> parameters, Method::Thunk thunk);

template <class T>
concept Writable = !std::is_const_v<T> && !ObjectClass<T>;

/// Holds one argument for the length of a call.
template <class P>
struct Argument {
    using T = std::remove_cvref_t<P>;
    using Held = decltype(Convert<T>::From(std::declval<const Value&>()));
    static constexpr Parameter parameter{&ShapeOf<T>, Passing::In};

    Argument(Arguments arguments, size_t position) : held(FromValue<T>(arguments[position])) {}
    Held&& Get() { return static_cast<Held&&>(held); }
    void Return(Results&) {}
    Held held;
};

template <Writable T>
struct Argument<T&> {
    static constexpr Parameter parameter{&ShapeOf<T>, Passing::InOut};

    Argument(Arguments arguments, size_t position) : held(FromValue<T>(arguments[position])) {}
    T& Get() { return held; }
    void Return(Results& results) { results.Add(ToValue(std::move(held))); }
    T held;
};

template <Writable T>
struct Argument<T*> {
    static constexpr Parameter parameter{&ShapeOf<T>, Passing::Out};

    Argument(Arguments, size_t) {}
    T* Get() { return &held; }
    void Return(Results& results) { results.Add(ToValue(std::move(held))); }
    T held = T();
};

template <>
struct Argument<Arguments> {
    static constexpr Parameter parameter{nullptr, Passing::Rest};

    Argument(Arguments arguments, size_t position) : held(arguments.subspan(position)) {}
    Arguments Get() { return held; }
    void Return(Results&) {}
    Arguments held;
};

template <class Result>
void Deliver(Result&& result, Receiver receiver, Results& results) {
    using T = std::remove_reference_t<Result>;
    if constexpr (std::is_lvalue_reference_v<Result> && !std::is_const_v<T> && IsContainer<T>) {
        // A struct is only a copy, so nothing could keep a view of its container valid.
        if (!receiver.structData) {
            return results.Add(
                std::shared_ptr<Collection>(std::make_shared<ContainerView<T>>(result, receiver.object)));
        }
    }
    if constexpr (std::is_lvalue_reference_v<Result> && ObjectClass<T>) {
        if (receiver.object && static_cast<const Object*>(&result) == receiver.object) {
            return results.AddReceiver(*receiver.object);
        }
    }
    results.Add(ToValue(std::forward<Result>(result)));
}

template <class Self>
Self& SelfOf(Receiver receiver) {
    if constexpr (ObjectClass<Self>)
        return static_cast<Self&>(*receiver.object);
    else
        return *static_cast<Self*>(receiver.structData);
}

/// The argument that each parameter reads: out parameters take none.
template <class... P>
constexpr std::array<size_t, sizeof...(P)> ArgumentPositions() {
    constexpr Passing passing[] = {Argument<P>::parameter.passing..., Passing::In};
    std::array<size_t, sizeof...(P)> positions{};
    size_t position = 0;
    for (size_t i = 0; i < sizeof...(P); ++i) {
        positions[i] = position;
        position += passing[i] != Passing::Out;
    }
    return positions;
}

/// A function that is called on a `Self`, or on nothing when that is void.
template <class Self, class Callable, class Result, class... P>
class Binding {
public:
    static Method Bind(Callable function) {
        static_assert(std::is_trivially_destructible_v<Callable> && sizeof(Callable) <= sizeof(Method::function),
                      "a described lambda may capture only a few plain values");
        const Shape* result = nullptr;
        if constexpr (!std::is_void_v<Result>) result = &ShapeOf<std::remove_cvref_t<Result>>;
        Method method = NewMethod(result, {Argument<P>::parameter...}, &Thunk);
        ::new (method.function) Callable(function);
        return method;
    }

private:
    static void Thunk(const Method& method, Receiver receiver, Arguments arguments, Results& results) {
        const Callable& function = *std::launder(reinterpret_cast<const Callable*>(method.function));
        Unpack(function, receiver, arguments, results, std::index_sequence_for<P...>());
    }

    template <size_t... I>
    static void Unpack(const Callable& function, Receiver receiver, [[maybe_unused]] Arguments arguments,
                       Results& results, std::index_sequence<I...>) {
        [[maybe_unused]] static constexpr std::array<size_t, sizeof...(P)> positions = ArgumentPositions<P...>();
        Run(function, receiver, results, Argument<P>(arguments, positions[I])...);
    }

    static void Run(const Callable& function, Receiver receiver, Results& results, Argument<P>&&... arguments) {
        if constexpr (std::is_void_v<Result>)
            Call(function, receiver, arguments...);
        else
            Deliver<Result>(Call(function, receiver, arguments...), receiver, results);
        (arguments.Return(results), ...);
    }

    static Result Call(const Callable& function, [[maybe_unused]] Receiver receiver, Argument<P>&... arguments) {
        if constexpr (std::is_void_v<Self>)
            return function(arguments.Get()...);
        else if constexpr (std::is_member_function_pointer_v<Callable>)
            return (SelfOf<Self>(receiver).*function)(arguments.Get()...);
        else
            return function(SelfOf<Self>(receiver), arguments.Get()...);
    }
};

template <class Result, class... P>
struct Signature {};

template <class Result, class... P>
Signature<Result, P...> SignatureOf(Result (*)(P...));
template <class Result, class Class, class... P>
Signature<Result, P...> SignatureOf(Result (Class::*)(P...));
template <class Result, class Class, class... P>
Signature<Result, P...> SignatureOf(Result (Class::*)(P...) const);
template <class Lambda>
auto SignatureOf(Lambda) -> decltype(SignatureOf(&Lambda::operator()));

template <class Self, class Callable, class Result, class... P>
Method BindAll(Callable function, Signature<Result, P...>) {
    return Binding<Self, Callable, Result, P...>::Bind(function);
}

template <class Self, class Callable, class Result, class First, class... P>
Method BindAllButFirst(Callable function, Signature<Result, First, P...>) {
    return Binding<Self, Callable, Result, P...>::Bind(function);
}

template <class Self, class Callable>
Method Bind(Callable function) {
    using Deduced = decltype(SignatureOf(function));
    if constexpr (std::is_void_v<Self> || std::is_member_function_pointer_v<Callable>)
        return BindAll<Self>(function, Deduced());
    else
        return BindAllButFirst<Self>(function, Deduced());
}

}  // namespace Engine::Detail
