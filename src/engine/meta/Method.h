#pragma once

#include <string>
#include <vector>

#include "engine/meta/Value.h"

namespace Engine {

/// A C++ type as values see it.
struct Shape {
    std::string (*name)();
    Fit (*fits)(const Value&);
    /// The class of a struct or of a reference to an object; null for anything else.
    const Type& (*type)() = nullptr;
    /// What a container holds, and what a map's keys are.
    const Shape* item = nullptr;
    const Shape* key = nullptr;
};

/// What a member is used on: an object, a struct, or nothing for a static member.
struct Receiver {
    Receiver() = default;
    Receiver(Object& target) : object(&target) {}
    static Receiver Struct(void* data);
    /// The object or the struct that the value holds.
    static Receiver Of(Value& value);

    Object* object = nullptr;
    void* structData = nullptr;
};

/// Takes what a call gives back: its result, then its out and ref arguments.
class Results {
public:
    virtual void Add(Value value) = 0;
    /// What a chained setter gives back.
    virtual void AddReceiver(Object& receiver) { Add(Ref<Object>(receiver)); }

protected:
    ~Results() = default;
};

struct FirstResult final : Results {
    void Add(Value result) override {
        if (count++ == 0) value = std::move(result);
    }
    Value value;
    int count = 0;
};

/// One described C++ function, callable with values.
struct Method {
    using Thunk = void (*)(const Method&, Receiver, Arguments, Results&);

    std::vector<const Shape*> parameters;
    std::vector<const Shape*> results;
    /// For the last parameters, when their arguments are left out or nil.
    std::vector<Value> defaults;
    /// Whether any further arguments are taken too.
    bool takesRest = false;

    Thunk thunk = nullptr;
    alignas(void*) std::byte function[32] = {};
};

/// The methods that go by one name, the most derived type's first.
struct Overloads {
    /// "Type.Member", for error messages.
    std::string label;
    std::vector<const Method*> methods;

    /// The method for these arguments, by their count and then by their types; null when none takes them.
    const Method* Choose(Arguments arguments) const;
    /// Throws an error that names the member when no method takes the arguments.
    void Invoke(Receiver receiver, Arguments arguments, Results& results) const;

private:
    void RunOnly(const Method& method, Receiver receiver, Arguments arguments, Results& results) const;
};

/// A described field or property.
struct Field {
    std::string name;
    std::string label;
    bool isStatic = false;
    /// Set by saved data and copied with its template.
    bool isSaved = false;
    /// Reached by Lua.
    bool isPublic = true;
    Method getter;
    Method setter;

    const Shape& shape() const { return *getter.results[0]; }
    bool IsWritable() const { return setter.thunk != nullptr; }

    // The receiver must be of the type that the field was found in.
    void Get(Receiver receiver, Results& results) const;
    Value Get(Receiver receiver) const;
    void Set(Receiver receiver, const Value& value) const;
};

}  // namespace Engine
