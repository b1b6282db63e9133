/*
 * Holds one to four values in public fields, with one specialisation for each count. Combine
 * default-constructs a holder and passes its arguments on to Set, so every held type must be
 * default-constructible and assignable. The general template is only declared, so any other count
 * of types fails to compile.
 */
#pragma once

#include <utility>

namespace XFramework {

/// What every holder of values is.
class ITuples {
public:
    // Lets a holder be deleted through an ITuples pointer with its values destroyed too.
    virtual ~ITuples() = default;
};

/// One to four values held together.
template <class... T>
class Tuples;

// The lone field is called value, without the number that the larger holders use.
template <class T>
class Tuples<T> : public ITuples {
public:
    static Tuples Combine(T held) {
        Tuples tuples;
        tuples.Set(std::move(held));
        return tuples;
    }
    // Taking the argument by value and moving it on costs an lvalue one copy and a temporary none.
    void Set(T held) { value = std::move(held); }

    // The braces value-initialise, so an int starts at 0 rather than undefined.
    T value{};
};

template <class T0, class T1>
class Tuples<T0, T1> : public ITuples {
public:
    static Tuples Combine(T0 first, T1 second) {
        Tuples tuples;
        tuples.Set(std::move(first), std::move(second));
        return tuples;
    }
    // Replaces both values at once; the fields are public, so one can also be assigned alone.
    void Set(T0 first, T1 second) {
        value0 = std::move(first);
        value1 = std::move(second);
    }

    T0 value0{};
    T1 value1{};
};

template <class T0, class T1, class T2>
class Tuples<T0, T1, T2> : public ITuples {
public:
    static Tuples Combine(T0 first, T1 second, T2 third) {
        Tuples tuples;
        tuples.Set(std::move(first), std::move(second), std::move(third));
        return tuples;
    }
    void Set(T0 first, T1 second, T2 third) {
        value0 = std::move(first);
        value1 = std::move(second);
        value2 = std::move(third);
    }

    T0 value0{};
    T1 value1{};
    T2 value2{};
};

template <class T0, class T1, class T2, class T3>
class Tuples<T0, T1, T2, T3> : public ITuples {
public:
    static Tuples Combine(T0 first, T1 second, T2 third, T3 fourth) {
        Tuples tuples;
        tuples.Set(std::move(first), std::move(second), std::move(third), std::move(fourth));
        return tuples;
    }
    void Set(T0 first, T1 second, T2 third, T3 fourth) {
        value0 = std::move(first);
        value1 = std::move(second);
        value2 = std::move(third);
        value3 = std::move(fourth);
    }

    T0 value0{};
    T1 value1{};
    T2 value2{};
    T3 value3{};
};

}  // namespace XFramework
