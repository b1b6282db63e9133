#pragma once

#include <string_view>

#include "engine/meta/Value.h"

namespace XFramework {

/// The gate through which Lua writes to the engine log: ordinary lines and warnings pass only while `logEnabled` is
/// set, errors always.
///
/// A format is the engine log's own pattern: "{0}", "{1}" name the arguments by position and "{}" takes the next
/// one; "{{" and "}}" stand for braces. Each argument is filled in as a log line shows it.
class Loger {
public:
    static void Describe(Engine::TypeBuilder<Loger>& type);

    static inline bool logEnabled = false;

    static void Log(const Engine::Value& message);
    static void LogFormat(std::string_view format, Engine::Arguments args);
    static void LogWarning(const Engine::Value& message);
    static void LogWarningFormat(std::string_view format, Engine::Arguments args);
    static void LogError(const Engine::Value& message);
    static void LogErrorFormat(std::string_view format, Engine::Arguments args);
};

}  // namespace XFramework
