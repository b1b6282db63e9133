/*
 * Gives Lua static helpers that work in two ways. The browser and clipboard calls go through
 * `Tools`, which finds the host class when its handle is empty, so no start-up call is needed. The
 * identifier, the log lines and the watches stay on the native side; the watches share one map and
 * one counter, which names those started without a key.
 */
#include "sdk/QZRTools.h"

#include <random>

#include "engine/base/Error.h"
#include "engine/base/Log.h"
#include "engine/base/Preferences.h"
#include "engine/base/Strings.h"
#include "engine/meta/TypeBuilder.h"

namespace XFramework {

namespace {

constexpr const char* DeviceIdentifierKey = "XFramework.DeviceUniqueIdentifier";

// Each digit carries four random bits, so the 32 digits hold 128. A draw of 26 gives 26 % 16 = 10,
// the digit "a".
std::string NewDeviceIdentifier() {
    std::random_device source;
    std::string identifier;
    constexpr const char* digits = "0123456789abcdef";
    for (int i = 0; i < 32; ++i) identifier += digits[source() % 16];
    return identifier;
}

}  // namespace

void QZRTools::Describe(Engine::TypeBuilder<QZRTools>& type) {
    type.Static("OpenBrowser", &OpenBrowser)
        .Static("SetClipboard", &SetClipboard)
        .Static("GetClipboard", &GetClipboard, {Engine::Value()})
        .Static("GetDeviceUniqueIdentifier", &GetDeviceUniqueIdentifier)
        .Static("LogTimestamp", &LogTimestamp)
        .Static("StartWatch", &StartWatch, {Engine::Value()})
        .Static("StopWatch", &StopWatch, {Engine::Value(), Engine::Value(), false})
        .Static("ClearWatch", &ClearWatch, {Engine::Value()})
        .StaticField("m_watchId", &m_watchId);
    SDKS::HostClass::Describe(type, "_androidJc", _androidJc);
}

// The handle is tested on each use because Lua can clear or replace it: a cleared one is looked up
// again under the original name, a replaced one is used as it is.
const SDKS::HostClass& QZRTools::Tools() {
    if (_androidJc.empty() && !_androidJc.Find())
        throw Engine::Error("the host has no tools class {}", _androidJc.className());
    return _androidJc;
}

void QZRTools::OpenBrowser(const std::string& url) { Tools().Call("OpenBrowser", url); }

void QZRTools::SetClipboard(const std::string& text) { Tools().Call("SetClipboard", text); }

std::optional<std::string> QZRTools::GetClipboard(const std::optional<std::string>&) {
    // Goes to the handle directly, since `HostClass::Call` drops the result.
    return Tools().handle()->CallStaticString("GetClipboard");
}

std::string QZRTools::GetDeviceUniqueIdentifier() {
    std::string identifier = Engine::Preferences::GetString(DeviceIdentifierKey);
    if (identifier.empty()) {
        identifier = NewDeviceIdentifier();
        Engine::Preferences::SetString(DeviceIdentifierKey, identifier);
    }
    return identifier;
}

void QZRTools::LogTimestamp(const std::string& msg) {
    const auto ticks = std::chrono::high_resolution_clock::now().time_since_epoch().count();
    Engine::Log::Info(std::to_string(ticks) + " -- " + msg);
}

// Does not advance the counter: after two automatic starts an empty key means "2", before the
// first one "0".
std::string QZRTools::WatchKey(const std::optional<std::string>& key) {
    return key && !key->empty() ? *key : std::to_string(m_watchId);
}

void QZRTools::StartWatch(const std::optional<std::string>& key) {
    std::string name = key.value_or("");
    // The counter moves before the insertion, so `WatchKey` finds this same name afterwards.
    if (name.empty()) name = std::to_string(++m_watchId);
    if (!m_watches.try_emplace(name, Clock::now()).second) throw Engine::Error("the watch {} is already running", name);
}

void QZRTools::StopWatch(const std::optional<std::string>& key, const std::optional<std::string>& msg, bool clear) {
    const std::string name = WatchKey(key);
    const auto watch = m_watches.find(name);
    if (watch == m_watches.end()) {
        Engine::Log::Info("v_v: watch " + name + " not found!!!");
        return;
    }
    const std::chrono::duration<float, std::milli> elapsed = Clock::now() - watch->second;
    // Erased only after the elapsed time is taken, as this ends the iterator. Without `clear` the
    // watch runs on, and a later stop measures from the same start.
    if (clear) m_watches.erase(watch);
    Engine::Log::Info(name + " : " + Engine::FloatToText(elapsed.count()) + " ms " + msg.value_or(""));
}

void QZRTools::ClearWatch(const std::optional<std::string>& key) { m_watches.erase(WatchKey(key)); }

}  // namespace XFramework
