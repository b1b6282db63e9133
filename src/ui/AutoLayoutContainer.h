#pragma once

#include <string>
#include <vector>

#include "engine/base/Delegate.h"
#include "engine/base/Math.h"
#include "engine/world/Component.h"

namespace XFramework::UI {

/// Keeps a number of pooled copies of a template in one row or column, with padding and spacing, and sizes itself
/// to fit them. It finds its three Lua functions for the scripts that drive it, and calls none of them itself.
class AutoLayoutContainer : public Engine::Component {
public:
    static void Describe(Engine::TypeBuilder<AutoLayoutContainer>& type);

    int DataCount() const { return static_cast<int>(mItemsList.size()); }
    /// Adds copies at the end or takes them from the end; nothing without a template.
    void SetDataCount(int count);
    Engine::Vector4 ContainerPadding() const { return mContainerPadding; }
    void SetContainerPadding(Engine::Vector4 padding) { mContainerPadding = padding; }
    /// Places every copy from the top left, then sizes the container.
    void UpdateContainerLayout();
    void ResetContainerSize();

    Engine::Ref<Engine::SceneObject> mItemPrefab;
    Engine::Vector2 mItemSize;
    /// Left, top, right and bottom.
    Engine::Vector4 mContainerPadding;
    float mItemSpace = 0;
    bool mIsHorizontal = false;
    std::string mLuaInitializeFuncName;
    std::string mLuaUpdateItemFuncName;
    std::string mLuaRemoveItemFuncName;

    std::vector<Engine::Ref<Engine::SceneObject>> mItemsList;
    Engine::Delegate<void(int, Engine::SceneObject&)> mLuaEventItemInitialize;
    Engine::Delegate<void(int)> mLuaEventItemUpdate;
    Engine::Delegate<void(int)> mLuaEventItemRemove;

protected:
    void Start() override;

private:
    Engine::RectTransform& OwnRect();

    Engine::Ref<Engine::RectTransform> mRectTransform;
};

}  // namespace XFramework::UI
