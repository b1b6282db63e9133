/*
 * Passes a scroll view item's events on to functions of a Lua module. Each override lets the base
 * class act first, then looks its function up by name, keeps it for later calls and skips the call
 * when there is none.
 */
#include "ui/LuaScrollViewItem.h"

#include "engine/meta/TypeBuilder.h"
#include "lua/LuaManager.h"

namespace LuaFramework {

void LuaScrollViewItem::Describe(Engine::TypeBuilder<LuaScrollViewItem>& type) {
    type.Saved("moduleName", &LuaScrollViewItem::moduleName).Saved("moduleType", &LuaScrollViewItem::moduleType);
}

template <class Signature>
Engine::Delegate<Signature>& LuaScrollViewItem::Resolve(Engine::Delegate<Signature>& cached, std::string_view name) {
    // A moduleName of "A.B" and the name "Init" give "A.B.Init". Once found, the function stays,
    // even if moduleName changes.
    if (!cached) cached = LuaManager::GetFuncInPath<Signature>(moduleName + "." + std::string(name));
    return cached;
}

void LuaScrollViewItem::Init(Engine::SceneObject& object) {
    ScrollViewItem::Init(object);
    if (auto& call = Resolve(m_Init, "Init")) call(itemIndex, &object, moduleType);
}

void LuaScrollViewItem::UpdateItem(int index) {
    ScrollViewItem::UpdateItem(index);
    if (auto& call = Resolve(m_Update, "UpdateItem")) call(itemIndex, dataIndex, moduleType);
}

void LuaScrollViewItem::Select() {
    ScrollViewItem::Select();
    if (auto& call = Resolve(m_Select, "Select")) call(itemIndex, dataIndex, moduleType);
}

void LuaScrollViewItem::SetActive(bool active) {
    ScrollViewItem::SetActive(active);
    if (auto& call = Resolve(m_SetActive, "SetActive")) call(itemIndex, active, moduleType);
}

// Lets go of the Lua functions, so that a destroyed item keeps none of them.
void LuaScrollViewItem::OnDestroy() {
    m_Init = nullptr;
    m_Update = nullptr;
    m_Select = nullptr;
    m_SetActive = nullptr;
}

}  // namespace LuaFramework
