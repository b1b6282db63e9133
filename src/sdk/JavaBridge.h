#pragma once

#include <memory>
#include <optional>
#include <string>

#include "engine/host/Java.h"

namespace SDKS {

/// A host Java class that a bridge calls by name: the one mechanism that every bridge shares. The handle stays empty
/// until `Init`, and for good when the host application has no such class; calls through an empty handle do nothing.
class HostClass {
public:
    explicit HostClass(std::string className) : m_className(std::move(className)) {}

    /// Looks the class up. A missing class is written to the engine log as an error, and start-up goes on.
    void Init();
    /// Looks the class up and says whether it is there, writing nothing: for bridges with their own line.
    bool Find();
    /// Drops the handle, or takes another class's; Lua may point a bridge elsewhere.
    void Assign(std::shared_ptr<Engine::JavaClass> handle) { m_handle = std::move(handle); }
    bool empty() const { return !m_handle; }
    const std::string& className() const { return m_className; }
    const std::shared_ptr<Engine::JavaClass>& handle() const { return m_handle; }

    /// Calls the static method `method` with no argument when `data` is absent, else with the one string. The
    /// result is dropped. Gives back whether anything was called.
    bool Call(const std::string& method, const std::optional<std::string>& data) const;

private:
    std::string m_className;
    std::shared_ptr<Engine::JavaClass> m_handle;
};

}  // namespace SDKS
