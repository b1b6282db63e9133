/*
 * Passes messages to the engine log if their kind is let through. The public methods only pick the
 * kind; Write and WriteFormatted do the shared work and ask Passes before they make any text.
 */
#include "diagnostics/Loger.h"

#include <fmt/args.h>
#include <fmt/format.h>

#include "engine/base/Log.h"
#include "engine/meta/TypeBuilder.h"

namespace XFramework {
namespace {

using Engine::Arguments;
using Engine::LogType;
using Engine::Value;

// Turns every argument into text first, so width such as "{:>8}" works but a number format such as
// "{:d}" is refused. A bad pattern or a missing argument, such as "{1}" with one argument, is
// thrown as an Engine::Error that quotes the pattern.
std::string Format(std::string_view format, Arguments args) {
    fmt::dynamic_format_arg_store<fmt::format_context> texts;
    for (const Value& arg : args) texts.push_back(arg.ToString());
    try {
        return fmt::vformat(format, texts);
    } catch (const fmt::format_error& error) {
        throw Engine::Error("cannot fill in \"{}\": {}", format, error.what());
    }
}

bool Passes(LogType type) { return type == LogType::Error || Loger::logEnabled; }

void Write(LogType type, const Value& message) {
    if (Passes(type)) Engine::Log::Write(type, message.ToString());
}

// Formatting comes after the check, so a suppressed line costs no formatting and cannot throw for
// a bad pattern.
void WriteFormatted(LogType type, std::string_view format, Arguments args) {
    if (Passes(type)) Engine::Log::Write(type, Format(format, args));
}

}  // namespace

void Loger::Log(const Value& message) { Write(LogType::Log, message); }
void Loger::LogFormat(std::string_view format, Arguments args) { WriteFormatted(LogType::Log, format, args); }
void Loger::LogWarning(const Value& message) { Write(LogType::Warning, message); }
void Loger::LogWarningFormat(std::string_view format, Arguments args) {
    WriteFormatted(LogType::Warning, format, args);
}
void Loger::LogError(const Value& message) { Write(LogType::Error, message); }
void Loger::LogErrorFormat(std::string_view format, Arguments args) { WriteFormatted(LogType::Error, format, args); }

void Loger::Describe(Engine::TypeBuilder<Loger>& type) {
    type.StaticField("logEnabled", &logEnabled)
        .Static("Log", &Log)
        .Static("LogFormat", &LogFormat)
        .Static("LogWarning", &LogWarning)
        .Static("LogWarningFormat", &LogWarningFormat)
        .Static("LogError", &LogError)
        .Static("LogErrorFormat", &LogErrorFormat);
}

}  // namespace XFramework
