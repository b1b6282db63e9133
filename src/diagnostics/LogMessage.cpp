/*
 * Keeps one log entry with its time and turns it into rich text for the console. Colours depend on
 * the kind of entry alone, and the list icon is built from two texts, a coloured mark and a "!" to
 * lay over it.
 */
#include "diagnostics/LogMessage.h"

#include <fmt/format.h>

#include "diagnostics/LocalClock.h"
#include "diagnostics/RichText.h"

namespace XFramework {

using Engine::LogType;

// The time is that of construction. The strings are taken by value and moved into the fields.
LogMessage::LogMessage(LogType type, std::string condition, std::string stackTrace)
    : type(type), condition(std::move(condition)), stackTrace(std::move(stackTrace)), time(LocalTimeText()) {}

// An empty stack trace still leaves the line feed at the end.
std::string LogMessage::ToString() const { return fmt::format("{}\n{}", condition, stackTrace); }

std::string LogMessage::GetColorString(std::string_view text) const {
    switch (type) {
        case LogType::Error:
        case LogType::Exception: return RichText::ToRed(text);
        case LogType::Warning: return RichText::ToOrange(text);
        default: return RichText::ToWhite(text);
    }
}

std::string LogMessage::GetHeadIcon(LogType type) {
    switch (type) {
        case LogType::Error:
        case LogType::Exception: return RichText::ToRed(" • ");
        case LogType::Warning: return RichText::ToOrange(" ▲ ");
        case LogType::Log: return RichText::ToWhite(" • ");
        default: return {};
    }
}

// Black stands out on the white mark of ordinary lines, white on the red and orange ones.
std::string LogMessage::GetHeadiIcon(LogType type) {
    switch (type) {
        case LogType::Error:
        case LogType::Warning:
        case LogType::Exception: return RichText::ToBold(RichText::ToWhite("!"));
        case LogType::Log: return RichText::ToBold(RichText::ToBlack("!"));
        default: return RichText::ToBold("!");
    }
}

}  // namespace XFramework
