#pragma once

#include <fmt/core.h>

#include <stdexcept>
#include <string>
#include <utility>

namespace Engine {

/// What the engine and the shell throw. Lua receives it as a script error.
class Error : public std::runtime_error {
public:
    explicit Error(const std::string& message) : std::runtime_error(message) {}

    template <class First, class... Rest>
    Error(fmt::format_string<First, Rest...> format, First&& first, Rest&&... rest)
        : Error(fmt::format(format, std::forward<First>(first), std::forward<Rest>(rest)...)) {}
};

/// A value was not of the type that its receiver takes.
class CastError : public Error {
public:
    using Error::Error;
};

/// An empty reference or a destroyed object was used.
class DeadObjectError : public Error {
public:
    using Error::Error;
};

/// An error raised by a script, with the script's stack at that moment.
class ScriptError : public Error {
public:
    ScriptError(const std::string& message, std::string trace) : Error(message), m_trace(std::move(trace)) {}
    const std::string& trace() const { return m_trace; }

private:
    std::string m_trace;
};

}  // namespace Engine
