/*
 * Formats the current local time with localtime_r, which fills the caller's struct instead of a
 * shared static one.
 */
#include "diagnostics/LocalClock.h"

#include <array>
#include <ctime>

namespace XFramework {

std::string LocalTimeText() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // The pattern yields 19 characters for a four-digit year, so 32 are enough.
    std::array<char, 32> text{};
    const size_t length = std::strftime(text.data(), text.size(), "%Y-%m-%d %H:%M:%S", &local);
    return {text.data(), length};
}

}  // namespace XFramework
