#pragma once

#include <string>

#include "ui/ScrollView.h"

namespace LuaFramework {

/// A scroll view item scripted by a Lua table: the table at `moduleName` hears of the item's creation ("Init"),
/// binding ("UpdateItem"), selection ("Select") and showing ("SetActive"), each with the item's index and
/// `moduleType`, so that one module can serve several kinds of item.
class LuaScrollViewItem : public XFramework::UI::ScrollViewItem {
public:
    static void Describe(Engine::TypeBuilder<LuaScrollViewItem>& type);

    void Init(Engine::SceneObject& object) override;
    void UpdateItem(int dataIndex) override;
    void Select() override;
    void SetActive(bool active) override;

    std::string moduleName;
    std::string moduleType;

protected:
    void OnDestroy() override;

private:
    /// Looks a function up until the module has one, so that a module that defines it late is still heard.
    template <class Signature>
    Engine::Delegate<Signature>& Resolve(Engine::Delegate<Signature>& cached, std::string_view name);

    Engine::Delegate<void(int, Engine::SceneObject*, std::string)> m_Init;
    Engine::Delegate<void(int, int, std::string)> m_Update;
    Engine::Delegate<void(int, int, std::string)> m_Select;
    Engine::Delegate<void(int, bool, std::string)> m_SetActive;
};

}  // namespace LuaFramework
