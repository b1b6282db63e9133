#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/base/Delegate.h"
#include "engine/base/Math.h"
#include "engine/ui/PointerEvent.h"
#include "engine/world/Component.h"

namespace XFramework::UI {

class CenterScrollView;

/// One item of a centring scroll view: its index, whether it is shown and selected, and what it tells Lua, which
/// counts items from 1.
class CenterScrollViewItem : public Engine::Component {
public:
    static void Describe(Engine::TypeBuilder<CenterScrollViewItem>& type);

    int ItemIndex() const { return mItemIndex; }
    void SetItemIndex(int index);
    int LuaItemIndex() const { return mLuaItemIndex; }
    bool IsSelected() const { return mIsSelected; }
    /// Tells Lua only of a change.
    void SetIsSelected(bool selected);
    bool IsViewVisible() const { return mIsViewVisible; }
    void SetIsViewVisible(bool visible);
    Engine::RectTransform& ItemRectTransform();
    void SetScrollView(CenterScrollView* view);

    // Each tells the view's Lua module, with the Lua item index first.
    void OnItemInitialize();
    void OnItemClick();
    void OnItemSelected(bool selected);
    void OnItemVisible(bool visible);
    void OnItemMoveBegin(float totalTime, float totalDistance, float moveDistance);
    void OnItemMove(float totalTime, float totalDistance, float moveDistance);
    void OnItemMoveEnd();

    int mItemIndex = 0;
    int mLuaItemIndex = 1;
    bool mIsViewVisible = false;
    bool mIsSelected = false;

protected:
    void Start() override;
    void OnDestroy() override;

private:
    Engine::Ref<Engine::RectTransform> mRectTransform;
    Engine::Ref<CenterScrollView> mScrollView;
};

/// A one-axis carousel with a copy of one template for every index; the item nearest the centre is the selected
/// one. It follows the finger and settles on the nearest item, or moves one item per drag in a timed glide, and
/// shifts and scales items by their distance from the centre. A Lua module hears everything that happens to items.
class CenterScrollView : public Engine::Component, public Engine::DragHandler, public Engine::ClickHandler {
public:
    enum class EDragScrollMode { Normal, Single };
    enum class EMoveState { MoveBegin, Move, MoveEnd };

    using IndexFunction = Engine::Delegate<void(int)>;
    using FlagFunction = Engine::Delegate<void(int, bool)>;
    using MoveFunction = Engine::Delegate<void(int, float, float, float)>;

    static void Describe(Engine::TypeBuilder<CenterScrollView>& type);

    int ItemCount() const { return mItemCount; }
    /// A new count builds every item anew.
    void SetItemCount(int count);
    /// Glides to the item, on unscaled time; the index is clamped into the list.
    void MoveToItem(int index);
    /// Puts the item at the centre at once, and tells Lua of every item's state whether it changed or not.
    void ResetCenterItemIndex(int index);
    void UpdateScrollAxis();
    static void ClearScrollViewItemsPool();

    void OnBeginDrag(Engine::PointerEvent& event) override;
    void OnDrag(Engine::PointerEvent& event) override;
    void OnEndDrag(Engine::PointerEvent& event) override;
    /// Reports the item that lies under the pointer, unless the pointer has dragged.
    void OnPointerClick(Engine::PointerEvent& event) override;

    bool IsHorizontalScroll() const { return mHorizontalScroll; }
    bool IsInertia() const { return mInertia; }
    /// Active and enabled, with a content.
    bool IsActive() const;
    int SelectedItemIndex() const { return mSelectedItemIndex; }
    const std::vector<Engine::Ref<CenterScrollViewItem>>& Items() const { return mItemsList; }

    const Engine::Delegate<void(int, Engine::SceneObject&)>& LuaEventItemInitialize() const {
        return mLuaEventItemInitialize;
    }
    const IndexFunction& LuaEventItemClick() const { return mLuaEventItemClick; }
    const FlagFunction& LuaEventItemSelected() const { return mLuaEventItemSelected; }
    const FlagFunction& LuaEventItemVisible() const { return mLuaEventItemVisible; }
    const MoveFunction& LuaEventItemMoveBegin() const { return mLuaEventItemMoveBegin; }
    const IndexFunction& LuaEventItemMoveEnd() const { return mLuaEventItemMoveEnd; }
    const MoveFunction& LuaEventItemMove() const { return mLuaEventItemMove; }

    EDragScrollMode mDragScrollMode = EDragScrollMode::Single;
    float mSingleDragModeThreshold = 100;
    Engine::Vector2 mItemSize{100, 200};
    float mCenterItemOffset = 0;
    Engine::Vector2 mCenterItemScale{1, 1};
    float mTargetMoveTime = 1;
    float mCenterBoundSize = 1;
    float mItemOffset = 0;
    Engine::Vector2 mItemScale{1, 1};
    float mItemPadding = 0;
    Engine::Ref<Engine::SceneObject> mItemPrefab;
    int mItemCount = 0;
    Engine::Ref<Engine::RectTransform> mViewportTransform;
    Engine::Ref<Engine::RectTransform> mContentTransform;
    std::string mLuaModuleName;
    bool mHorizontalScroll = true;
    bool mInertia = false;

protected:
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    friend class CenterScrollViewItem;

    /// Null past the end, or when the item is gone.
    CenterScrollViewItem* ItemAt(int index) const;
    float ContentPosition() const;
    int ClosestIndex(float position) const;
    bool IsSelectedAt(int index) const;
    bool IsVisibleIndex(int index) const;
    Engine::RectTransform& ViewRect() const;

    void LookUpLuaFunctions();
    void Rebuild();
    void ResetContentSize();
    void UpdateZones();
    void ReleaseItems();
    void CreateItem(int index);
    void PlaceItem(CenterScrollViewItem& item) const;
    void Fade(CenterScrollViewItem& item, float position) const;
    void SetContentPosition(float position);

    void Move(float delta);
    void MoveBegin(float delta);
    void MoveEnd();
    template <class Report>
    void ForEachAffected(Report report);

    float StepTarget(float& glide) const;
    void EndDrag() { mDragState = false; }
    /// The pointer in the viewport's space, or nothing.
    std::optional<Engine::Vector2> PointerInViewport(const Engine::PointerEvent& event) const;

    /// The template that the current items were copied from, whose pool takes them back.
    Engine::Ref<Engine::SceneObject> mBuiltPrefab;
    int mItemEndIndex = 0;
    std::vector<Engine::Ref<CenterScrollViewItem>> mItemsList;
    int mScrollAxisIndex = 0;
    int mFixedAxisIndex = 1;
    float mItemCellSize = 0;
    float mItemOffsetPosition = 0;
    float mContentBorderOffset = 0;
    float mContentBorderEnd = 0;
    float mViewVisibleLooseSize = 1;
    float mViewVisibleBoundSize = 0;
    float mItemSelectedBoundSize = 0;
    Engine::Vector2 mViewVisibleRange;
    Engine::Vector2 mViewSelectedRange;
    glm::ivec2 mItemVisibleIndexs;
    glm::ivec2 mLastItemVisibleIndexs;
    int mClosestSelectableIndex = 0;
    int mSelectedItemIndex = -1;
    int mTargetIndex = -1;
    double mTargetStartMoveTime = 0;
    float mTargetStartPosition = 0;
    float mTargetPosition = 0;
    bool mDragState = false;
    Engine::Vector2 mDragStartPosition;
    Engine::Vector2 mLastTouchPosition;
    Engine::Vector2 mContentDragStartPosition;
    EMoveState mMoveState = EMoveState::MoveEnd;
    float mMoveTotalTime = 0;
    float mMoveTotalDistance = 0;

    Engine::Delegate<void(int, Engine::SceneObject&)> mLuaEventItemInitialize;
    IndexFunction mLuaEventItemClick;
    FlagFunction mLuaEventItemSelected;
    FlagFunction mLuaEventItemVisible;
    MoveFunction mLuaEventItemMoveBegin;
    IndexFunction mLuaEventItemMoveEnd;
    MoveFunction mLuaEventItemMove;
};

}  // namespace XFramework::UI
