#pragma once

#include <array>
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/base/Delegate.h"
#include "engine/host/Java.h"
#include "engine/meta/TypeBuilder.h"

namespace SDKS {

/// The lines that a bridge writes for an outgoing command, and for one that finds its handle empty.
struct CommandLines {
    std::string_view head;  // written first, when not empty
    std::string_view funcLine;
    std::string_view dataLine;
    std::string_view missing;  // written when the handle is empty, when not empty
    bool missingOnly = false;  // an empty handle writes only its own line, not the command's
};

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
    /// Writes the bridge's lines for the command, then calls as `Call` does.
    void Command(const CommandLines& lines, const std::string& method, const std::optional<std::string>& data) const;

    /// Lua sees a handle as the name of the class that it holds, or nil when it is empty; a name that Lua writes is
    /// looked up.
    template <class T>
    static void Describe(Engine::TypeBuilder<T>& type, std::string_view field, HostClass& host) {
        type.StaticProperty(
            field, [&host] { return host.empty() ? std::nullopt : std::optional<std::string>(host.handle()->name()); },
            [&host](std::optional<std::string> name) { host.Assign(name ? Engine::JavaClass::Find(*name) : nullptr); });
    }

private:
    std::string m_className;
    std::shared_ptr<Engine::JavaClass> m_handle;
};

/// What a host answer hands on to Lua: the string as it came, or null.
using BridgeCallback = Engine::Delegate<void(std::optional<std::string>)>;

/// One answer of the host to a bridge: the method that it calls on the bridge object, the delegate that Lua sets for
/// it, and the lines that it writes.
struct BridgeAnswer {
    std::string_view method;
    std::string_view delegate;
    BridgeCallback* callback;
    std::string_view line;
    std::string_view toLua = {};     // written before the delegate is called, when not empty
    bool logsPayload = false;        // login results are never logged
    std::string_view nullLine = {};  // written instead of `line` for a null string, when not empty

    /// Writes the answer's lines, then hands the string on unchanged when the delegate is set.
    void Deliver(std::optional<std::string> payload) const;

    /// The answers become methods of the bridge component, and their delegates static fields.
    template <class T, std::size_t N>
    static void Describe(Engine::TypeBuilder<T>& type, const std::array<BridgeAnswer, N>& answers) {
        for (const BridgeAnswer& answer : answers) {
            const BridgeAnswer* entry = &answer;
            type.Method(answer.method, [entry](T&, std::optional<std::string> payload) { entry->Deliver(payload); })
                .StaticField(answer.delegate, answer.callback);
        }
    }
};

}  // namespace SDKS
