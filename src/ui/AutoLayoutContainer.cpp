/*
 * Lays out copies of one prefab in a single row or column and sizes the container to fit them.
 * Setting the data count drives it: copies are taken from or given back to a shared pool, then
 * placed, and then the container's own size is computed. The script functions named in the saved
 * fields are looked up once, in `Start`.
 */
#include "ui/AutoLayoutContainer.h"

#include "engine/meta/TypeBuilder.h"
#include "engine/world/SceneObject.h"
#include "lua/LuaManager.h"
#include "ui/ItemsGameObjectsPool.h"

namespace XFramework::UI {

void AutoLayoutContainer::Describe(Engine::TypeBuilder<AutoLayoutContainer>& type) {
    using Container = AutoLayoutContainer;
    // The saved names are string literals, so renaming a C++ field does not alter them. Assigning
    // "DataCount" runs `SetDataCount` and so changes the items at once.
    type.Saved("mItemPrefab", &Container::mItemPrefab)
        .Saved("mItemSize", &Container::mItemSize)
        .Saved("mContainerPadding", &Container::mContainerPadding)
        .Saved("mItemSpace", &Container::mItemSpace)
        .Saved("mIsHorizontal", &Container::mIsHorizontal)
        .Saved("mLuaInitializeFuncName", &Container::mLuaInitializeFuncName)
        .Saved("mLuaUpdateItemFuncName", &Container::mLuaUpdateItemFuncName)
        .Saved("mLuaRemoveItemFuncName", &Container::mLuaRemoveItemFuncName)
        .Property("DataCount", &Container::DataCount, &Container::SetDataCount)
        .Property("ContainerPadding", &Container::ContainerPadding, &Container::SetContainerPadding)
        .Method("UpdateContainerLayout", &Container::UpdateContainerLayout)
        .Method("ResetContainerSize", &Container::ResetContainerSize);
}

void AutoLayoutContainer::Start() {
    mRectTransform = rectTransform();
    using LuaFramework::LuaManager;
    // An empty name means that the script wants no such call, and the delegate stays unset.
    if (!mLuaInitializeFuncName.empty())
        mLuaEventItemInitialize = LuaManager::GetFuncInPath<void(int, Engine::SceneObject&)>(mLuaInitializeFuncName);
    if (!mLuaUpdateItemFuncName.empty())
        mLuaEventItemUpdate = LuaManager::GetFuncInPath<void(int)>(mLuaUpdateItemFuncName);
    if (!mLuaRemoveItemFuncName.empty())
        mLuaEventItemRemove = LuaManager::GetFuncInPath<void(int)>(mLuaRemoveItemFuncName);
}

// Fetches the rectangle on demand, because the count can be set before `Start` has run.
Engine::RectTransform& AutoLayoutContainer::OwnRect() {
    if (!mRectTransform) mRectTransform = rectTransform();
    return *mRectTransform;
}

// Negative counts are taken as 0. Without a prefab, or with an unchanged count, nothing happens,
// so setting the same count again does not refresh the layout.
void AutoLayoutContainer::SetDataCount(int count) {
    count = std::max(count, 0);
    if (!mItemPrefab || count == DataCount()) return;
    while (DataCount() > count) {
        // Items leave from the back, so the remaining ones keep their indexes. A copy that has
        // been destroyed elsewhere is dropped from the list but not given to the pool.
        Engine::Ref<Engine::SceneObject> copy = std::move(mItemsList.back());
        mItemsList.pop_back();
        if (copy) ItemsGameObjectsPool::ReleaseItem(*mItemPrefab, *copy);
    }
    while (DataCount() < count) mItemsList.emplace_back(ItemsGameObjectsPool::AllocItem(*mItemPrefab, &transform()));
    // At a count of 0 the layout is skipped, and the container keeps its last size until
    // `ResetContainerSize` is called.
    if (count > 0) UpdateContainerLayout();
}

// Positions are measured from the container's top left corner, with y growing downwards as
// negative numbers. In a column with top padding 10, item height 40 and spacing 5, the items sit
// at y = -30, -75 and -120, since the pivot lies at half their height.
void AutoLayoutContainer::UpdateContainerLayout() {
    const float left = mContainerPadding.x;
    const float top = mContainerPadding.y;
    Engine::Vector2 at =
        mIsHorizontal ? Engine::Vector2{left + mItemSize.x / 2, -top} : Engine::Vector2{left, -top - mItemSize.y / 2};
    for (const Engine::Ref<Engine::SceneObject>& copy : mItemsList) {
        // A missing copy takes up no place, and the next one moves into its position.
        if (!copy) continue;
        copy->SetActive(true);
        Engine::RectTransform& place = copy->rectTransform();
        place.SetAnchorMin({0, 1});
        place.SetAnchorMax({0, 1});
        place.SetPivot({0, 0.5f});
        place.SetSizeDelta(mItemSize);
        place.SetAnchoredPosition(at);
        if (mIsHorizontal) {
            at.x += mItemSize.x + mItemSpace;
        } else {
            at.y -= mItemSize.y + mItemSpace;
        }
    }
    ResetContainerSize();
}

void AutoLayoutContainer::ResetContainerSize() {
    // Padding is read as left, top, right and bottom from x, y, z and w. With no items, it alone
    // makes up the size.
    Engine::Vector2 size{mContainerPadding.x + mContainerPadding.z, mContainerPadding.y + mContainerPadding.w};
    const auto count = static_cast<float>(mItemsList.size());
    if (count >= 1) {
        const int along = mIsHorizontal ? 0 : 1;
        const int across = 1 - along;
        // Spacing lies only between items, hence one fewer than the count. Three items of height
        // 40 with spacing 5 and padding 10 above and below give 20 + 120 + 10 = 150.
        size[along] += count * mItemSize[along] + (count - 1) * mItemSpace;
        size[across] += mItemSize[across];
    }
    OwnRect().SetSizeDelta(size);
}

}  // namespace XFramework::UI
