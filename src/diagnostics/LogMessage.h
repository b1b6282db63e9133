#pragma once

#include <string>

#include "engine/base/Log.h"

namespace XFramework {

/// One line of the engine log as the console keeps it.
class LogMessage {
public:
    /// Takes the local time of capture.
    LogMessage(Engine::LogType type, std::string condition, std::string stackTrace);

    /// The message, a line feed and the stack trace.
    std::string ToString() const;

    /// Red for errors and exceptions, orange for warnings, white for the rest.
    std::string GetColorString(std::string_view text) const;
    std::string colorCondition() const { return GetColorString(condition); }
    std::string colorString() const { return GetColorString(ToString()); }

    /// The coloured mark before a row of the list; empty for asserts.
    static std::string GetHeadIcon(Engine::LogType type);
    std::string GetHead() const { return GetHeadIcon(type); }
    /// The bold "!" drawn over that mark.
    static std::string GetHeadiIcon(Engine::LogType type);
    std::string GetHeadi() const { return GetHeadiIcon(type); }

    Engine::LogType type;
    std::string condition;
    std::string stackTrace;
    /// "yyyy-MM-dd HH:mm:ss".
    std::string time;
};

}  // namespace XFramework
