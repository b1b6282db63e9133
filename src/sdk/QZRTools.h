#pragma once

#include <chrono>
#include <cstdint>
#include <map>
#include <optional>
#include <string>

#include "engine/base/Object.h"
#include "sdk/JavaBridge.h"

namespace XFramework {

/// Small tools for Lua: the system browser and the clipboard through the host tools class, the device's identifier,
/// timestamped log lines and named stopwatches.
class QZRTools {
public:
    static void Describe(Engine::TypeBuilder<QZRTools>& type);

    static void OpenBrowser(const std::string& url);
    static void SetClipboard(const std::string& text);
    /// `text` is not used; the host's clipboard is read.
    static std::optional<std::string> GetClipboard(const std::optional<std::string>& text);
    /// Made once per installation and kept in the preferences.
    static std::string GetDeviceUniqueIdentifier();
    static void LogTimestamp(const std::string& msg);

    /// An empty key takes the next automatic name, "1", "2" and so on. A key that is running is an error.
    static void StartWatch(const std::optional<std::string>& key);
    /// Logs the milliseconds since the watch started; an empty key means the last automatic name.
    static void StopWatch(const std::optional<std::string>& key, const std::optional<std::string>& msg, bool clear);
    static void ClearWatch(const std::optional<std::string>& key);

    // Monotonic, so that a change of the wall clock cannot make a watch run backwards.
    using Clock = std::chrono::steady_clock;
    static inline std::map<std::string, Clock::time_point> m_watches;
    static inline int64_t m_watchId = 0;
    static inline SDKS::HostClass _androidJc{"com.qzr.tools.QzrTools"};

private:
    /// The host tools class, looked up on first use; its absence is an error to the caller.
    static const SDKS::HostClass& Tools();
    static std::string WatchKey(const std::optional<std::string>& key);
};

}  // namespace XFramework
