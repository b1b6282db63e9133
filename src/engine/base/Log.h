#pragma once

#include <exception>
#include <string>
#include <string_view>

#include "engine/base/Error.h"
#include "engine/base/Event.h"

namespace Engine {

enum class LogType { Error = 0, Assert = 1, Warning = 2, Log = 3, Exception = 4 };

/// The engine log: standard error, an entry a line, its type first. Any thread may write.
/// A lone text is written as it stands; with further arguments it is a {fmt} pattern.
class Log {
public:
    static void Write(LogType type, std::string_view message, std::string_view trace = {});
    static void Exception(const std::exception& error);

    static void Info(std::string_view message) { Write(LogType::Log, message); }
    static void Warning(std::string_view message) { Write(LogType::Warning, message); }
    static void Error(std::string_view message) { Write(LogType::Error, message); }

    template <class First, class... Rest>
    static void Info(fmt::format_string<const First&, const Rest&...> format, const First& first, const Rest&... rest) {
        Info(fmt::format(format, first, rest...));
    }
    template <class First, class... Rest>
    static void Warning(fmt::format_string<const First&, const Rest&...> format, const First& first,
                        const Rest&... rest) {
        Warning(fmt::format(format, first, rest...));
    }
    template <class First, class... Rest>
    static void Error(fmt::format_string<const First&, const Rest&...> format, const First& first,
                      const Rest&... rest) {
        Error(fmt::format(format, first, rest...));
    }

    static bool enabled();
    static void SetEnabled(bool enabled);

    /// The least severe type that passes. Exceptions pass every filter.
    static LogType filter();
    static void SetFilter(LogType filter);

    /// Raised with the message, its stack trace and its type for each entry written on the main thread.
    static Event<const std::string&, const std::string&, LogType>& onEntry();
};

/// Runs `work`; an exception ends it and is logged. Returns whether it ran to its end.
template <class Work>
bool Guarded(Work&& work) {
    try {
        work();
        return true;
    } catch (const std::exception& error) {
        Log::Exception(error);
        return false;
    }
}

}  // namespace Engine
