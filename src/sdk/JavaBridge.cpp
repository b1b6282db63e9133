/*
 * Sends commands to static methods of host Java classes and passes the host's answers to the
 * delegates that Lua set. A command needs a handle from `Init`, `Find` or `Assign` first; without
 * one nothing is called. An answer needs no handle, only a delegate.
 */
#include "sdk/JavaBridge.h"

#include "engine/base/Log.h"

namespace SDKS {

void HostClass::Init() {
    if (!Find()) Engine::Log::Error("Java 检查该类是否存在 :: " + m_className);
}

bool HostClass::Find() {
    m_handle = Engine::JavaClass::Find(m_className);
    return m_handle != nullptr;
}

// True means that the call was made, not what Java made of it. An empty string still counts as
// data: "" goes to the method with one argument, an absent value to the one with none.
bool HostClass::Call(const std::string& method, const std::optional<std::string>& data) const {
    if (!m_handle) return false;
    if (data) {
        const Engine::JavaValue argument = *data;
        m_handle->CallStatic(method, {&argument, 1});
    } else {
        m_handle->CallStatic(method);
    }
    return true;
}

void HostClass::Command(const CommandLines& lines, const std::string& method,
                        const std::optional<std::string>& data) const {
    if (lines.missingOnly && empty()) {
        Engine::Log::Info(lines.missing);
        return;
    }
    if (!lines.head.empty()) Engine::Log::Info(lines.head);
    Engine::Log::Info(std::string(lines.funcLine) + method);
    Engine::Log::Info(std::string(lines.dataLine) + data.value_or(""));
    if (empty() && !lines.missing.empty()) Engine::Log::Info(lines.missing);
    Call(method, data);
}

void BridgeAnswer::Deliver(std::optional<std::string> payload) const {
    Engine::Log::Info(!payload && !nullLine.empty() ? nullLine : line);
    if (logsPayload) Engine::Log::Info(payload ? *payload : std::string("null"));
    if (!*callback) return;
    if (!toLua.empty()) Engine::Log::Info(toLua);
    // A copy, since the delegate may replace itself.
    const BridgeCallback target = *callback;
    target(std::move(payload));
}

}  // namespace SDKS
