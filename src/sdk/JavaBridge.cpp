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

}  // namespace SDKS
