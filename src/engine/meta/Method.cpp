#include "engine/meta/Method.h"

#include <algorithm>

#include "engine/base/Error.h"

namespace Engine {
namespace {

size_t RequiredCount(const Method& method) { return method.parameters.size() - method.defaults.size(); }

bool TakesCount(const Method& method, size_t count) {
    return count >= RequiredCount(method) && (method.takesRest || count <= method.parameters.size());
}

constinit const Value nil;

/// The argument at a position: its default when it is missing or nil, else nil.
const Value& ArgumentAt(const Method& method, Arguments arguments, size_t position) {
    const Value& given = position < arguments.size() ? arguments[position] : nil;
    if (!given.IsNil()) return given;
    const size_t required = RequiredCount(method);
    return position >= required ? method.defaults[position - required] : given;
}

/// The sum of how well the arguments fit; negative when one does not.
int Score(const Method& method, Arguments arguments) {
    const size_t count = method.parameters.size();
    // Without defaults, and with an argument for every parameter, each argument stands as given.
    const bool asGiven = method.defaults.empty() && arguments.size() >= count;
    int score = 0;
    for (size_t i = 0; i < count; ++i) {
        const Fit fit = method.parameters[i]->fits(asGiven ? arguments[i] : ArgumentAt(method, arguments, i));
        if (fit == Fit::No) return -1;
        if (i < arguments.size()) score += static_cast<int>(fit);
    }
    return score;
}

template <class Admits>
const Method* Best(const std::vector<const Method*>& methods, Arguments arguments, Admits admits) {
    const Method* best = nullptr;
    int bestScore = -1;
    for (const Method* method : methods) {
        const int score = admits(*method) ? Score(*method, arguments) : -1;
        if (score > bestScore) {
            best = method;
            bestScore = score;
        }
    }
    return best;
}

std::string Mismatch(const std::vector<const Method*>& methods, Arguments arguments) {
    const auto takes = [&](const Method* method) { return TakesCount(*method, arguments.size()); };
    if (std::count_if(methods.begin(), methods.end(), takes) == 1) {
        const Method& method = **std::find_if(methods.begin(), methods.end(), takes);
        for (size_t i = 0; i < method.parameters.size(); ++i) {
            const Value& argument = ArgumentAt(method, arguments, i);
            if (method.parameters[i]->fits(argument) != Fit::No) continue;
            return fmt::format("argument {}: expected {}, got {}", i + 1, method.parameters[i]->name(),
                               argument.KindName());
        }
    }
    std::string kinds;
    for (const Value& argument : arguments) kinds += (kinds.empty() ? "" : ", ") + argument.KindName();
    return fmt::format("cannot be called with ({})", kinds);
}

void Run(const std::string& label, const Method& method, Receiver receiver, Arguments arguments, Results& results) {
    try {
        method.thunk(method, receiver, arguments, results);
    } catch (const CastError& error) {
        throw CastError("{}: {}", label, error.what());
    } catch (const DeadObjectError& error) {
        throw DeadObjectError("{}: {}", label, error.what());
    }
}

/// The one method that could be chosen for this many arguments, when it needs no defaults; null when the choice
/// depends on their types.
const Method* OnlyChoice(const std::vector<const Method*>& methods, size_t count) {
    const Method* only = nullptr;
    for (const Method* method : methods) {
        if (count < RequiredCount(*method)) return nullptr;
        if (!TakesCount(*method, count)) continue;
        if (only) return nullptr;
        only = method;
    }
    return only && only->defaults.empty() ? only : nullptr;
}

}  // namespace

// Calls the only method that could take the arguments without scoring them first: its own conversions check them,
// before it runs. Only when one of them fails is it told whether the arguments fit at all, so that the error is the
// one that choosing would have given.
void Overloads::RunOnly(const Method& method, Receiver receiver, Arguments arguments, Results& results) const {
    try {
        return Run(label, method, receiver, arguments, results);
    } catch (const CastError&) {
        if (Score(method, arguments) >= 0) throw;
    }
    throw CastError("{}: {}", label, Mismatch(methods, arguments));
}

Receiver Receiver::Struct(void* data) {
    Receiver receiver;
    receiver.structData = data;
    return receiver;
}

Receiver Receiver::Of(Value& value) {
    return value.kind() == Value::Kind::Struct ? Struct(value.EditStruct()) : Receiver(*value.object());
}

const Method* Overloads::Choose(Arguments arguments) const {
    const size_t count = arguments.size();
    if (const Method* method = Best(methods, arguments, [&](const Method& m) { return TakesCount(m, count); })) {
        return method;
    }
    // As anywhere in Lua, an argument that is left out is nil.
    return Best(methods, arguments, [&](const Method& m) { return count < RequiredCount(m); });
}

void Overloads::Invoke(Receiver receiver, Arguments arguments, Results& results) const {
    if (const Method* only = OnlyChoice(methods, arguments.size())) return RunOnly(*only, receiver, arguments, results);
    const Method* method = Choose(arguments);
    if (!method) throw CastError("{}: {}", label, Mismatch(methods, arguments));
    const size_t count = method->parameters.size();
    if (method->defaults.empty() && arguments.size() >= count) return Run(label, *method, receiver, arguments, results);

    std::vector<Value> completed;
    for (size_t i = 0; i < std::max(count, arguments.size()); ++i) {
        completed.push_back(i < count ? ArgumentAt(*method, arguments, i) : arguments[i]);
    }
    Run(label, *method, receiver, completed, results);
}

void Field::Get(Receiver receiver, Results& results) const { Run(label, getter, receiver, {}, results); }

Value Field::Get(Receiver receiver) const {
    FirstResult result;
    Get(receiver, result);
    return std::move(result.value);
}

void Field::Set(Receiver receiver, const Value& value) const {
    if (!IsWritable()) throw Error("{} is read-only", label);
    FirstResult ignored;
    Run(label, setter, receiver, Arguments(&value, 1), ignored);
}

}  // namespace Engine
