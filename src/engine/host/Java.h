#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <variant>
#include <vector>

namespace Engine {

class JavaObject;

/// A value that crosses to or from Java: null, text, a 32-bit integer, a float, a flag or a Java object.
using JavaValue = std::variant<std::monostate, std::string, int32_t, float, bool, std::shared_ptr<JavaObject>>;
using JavaArguments = std::span<const JavaValue>;

/// The process's Java virtual machine. It runs only when the player is given a class path; until then every class is
/// missing. Methods are found by their name and the types of the arguments; a Java exception becomes an Error with
/// its message.
class Java {
public:
    /// Loads the machine of the installed JDK and starts it with this class path. Once per process.
    static void Start(const std::string& classPath, const std::vector<std::string>& options = {});

    /// Delivers what Java threads have sent to the main thread since the last call. The frame calls it.
    static void DeliverMessages();
};

/// A reference to a Java object, held for as long as this lives.
class JavaObject {
public:
    /// A new object of the named class, by the constructor that takes these arguments.
    static std::shared_ptr<JavaObject> New(const std::string& className, JavaArguments arguments = {});

    JavaObject(const JavaObject&) = delete;
    JavaObject& operator=(const JavaObject&) = delete;
    virtual ~JavaObject();

    /// Calls a method by name; any result is dropped.
    void Call(const std::string& method, JavaArguments arguments = {}) const;
    std::shared_ptr<JavaObject> CallObject(const std::string& method, JavaArguments arguments = {}) const;
    int32_t CallInt(const std::string& method, JavaArguments arguments = {}) const;
    std::optional<std::string> CallString(const std::string& method, JavaArguments arguments = {}) const;

    float GetFloat(const std::string& field) const;
    void SetInt(const std::string& field, int32_t value) const;

    /// The JNI reference, for the code of this folder.
    void* handle() const { return m_handle; }

protected:
    explicit JavaObject(void* globalReference) : m_handle(globalReference) {}
    friend struct JavaAccess;

private:
    void* m_handle;
    // Named on first use, to look up the methods that were found before.
    mutable std::string m_className;
};

/// A Java class, found by its fully qualified name, and what is static on it.
class JavaClass : public JavaObject {
public:
    /// Null when there is no machine, or it has no such class.
    static std::shared_ptr<JavaClass> Find(const std::string& name);

    const std::string& name() const { return m_name; }

    void CallStatic(const std::string& method, JavaArguments arguments = {}) const;
    std::shared_ptr<JavaObject> CallStaticObject(const std::string& method, JavaArguments arguments = {}) const;
    int32_t CallStaticInt(const std::string& method, JavaArguments arguments = {}) const;
    std::optional<std::string> CallStaticString(const std::string& method, JavaArguments arguments = {}) const;
    std::shared_ptr<JavaObject> GetStaticObject(const std::string& field) const;

private:
    JavaClass(void* globalReference, std::string name) : JavaObject(globalReference), m_name(std::move(name)) {}
    friend struct JavaAccess;
    std::string m_name;
};

/// A Java object that implements a Java interface for native code. Java may call it on any thread; each call reaches
/// the handler on the main thread, in the next frame, and Java gets null or zero back at once. A call that arrives
/// after the proxy is gone is dropped.
class JavaProxy {
public:
    using Handler = std::function<void(const std::string& method, std::vector<JavaValue> arguments)>;

    static std::unique_ptr<JavaProxy> Create(const std::string& interfaceName, Handler handler);
    ~JavaProxy();
    JavaProxy(const JavaProxy&) = delete;
    JavaProxy& operator=(const JavaProxy&) = delete;

    /// The Java side, to hand to Java code.
    const std::shared_ptr<JavaObject>& object() const { return m_object; }

private:
    JavaProxy(int64_t id, Handler handler) : m_id(id), m_handler(std::move(handler)) {}
    friend struct JavaAccess;
    int64_t m_id;
    Handler m_handler;
    std::shared_ptr<JavaObject> m_object;
};

}  // namespace Engine
