#pragma once

#include <string>

namespace XFramework {

/// The local date and time as the developer aids print it: "2026-12-29 18:51:43".
std::string LocalTimeText();

}  // namespace XFramework
