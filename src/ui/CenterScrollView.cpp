/*
 * Runs a carousel whose whole state hangs on one number, the content's position along the scroll
 * axis: item i is centred when that position is minus i times the cell size. Drags and MoveToItem
 * only record a goal; Update asks StepTarget for this frame's position, and Move carries the
 * content there. SetContentPosition then recomputes the visible and selected zones and passes
 * changes to the items, which forward them to Lua. Rebuild must have set the axis, cell size and
 * borders before any of this geometry holds, and Lua may re-enter the view from a report.
 */
#include "ui/CenterScrollView.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/base/Time.h"
#include "engine/meta/TypeBuilder.h"
#include "engine/ui/ScreenPoints.h"
#include "engine/world/SceneObject.h"
#include "lua/LuaManager.h"
#include "ui/ItemsGameObjectsPool.h"

namespace XFramework::UI {

using Engine::Vector2;

// The item

void CenterScrollViewItem::Describe(Engine::TypeBuilder<CenterScrollViewItem>& type) {
    type.Saved("mItemIndex", &CenterScrollViewItem::mItemIndex)
        .Saved("mLuaItemIndex", &CenterScrollViewItem::mLuaItemIndex);
}

// Keeps the two indexes in step, so item 0 is item 1 to Lua. Nothing is reported; CreateItem calls
// this before the first report, since every report carries the Lua index.
void CenterScrollViewItem::SetItemIndex(int index) {
    mItemIndex = index;
    mLuaItemIndex = index + 1;
}

// The flag itself is written in OnItemSelected, so calling that directly forces a report, while
// this path stays silent when nothing changed.
void CenterScrollViewItem::SetIsSelected(bool selected) {
    if (selected != mIsSelected) OnItemSelected(selected);
}

void CenterScrollViewItem::SetIsViewVisible(bool visible) {
    if (visible != mIsViewVisible) OnItemVisible(visible);
}

// Looks the transform up on first use, because CreateItem places a copy straight after taking it
// from the pool and cannot count on Start having run.
Engine::RectTransform& CenterScrollViewItem::ItemRectTransform() {
    if (!mRectTransform) mRectTransform = rectTransform();
    return *mRectTransform;
}

// The view is null while the item belongs to none, and each report checks for that, so a released
// item stays silent.
void CenterScrollViewItem::SetScrollView(CenterScrollView* view) { mScrollView = view; }

void CenterScrollViewItem::Start() { mRectTransform = rectTransform(); }

void CenterScrollViewItem::OnDestroy() {
    mRectTransform = nullptr;
    mScrollView = nullptr;
}

void CenterScrollViewItem::OnItemInitialize() {
    if (mScrollView) mScrollView->mLuaEventItemInitialize(mLuaItemIndex, sceneObject());
}

void CenterScrollViewItem::OnItemClick() {
    if (mScrollView) mScrollView->mLuaEventItemClick(mLuaItemIndex);
}

// Stores the flag before calling Lua, so a script that reads the item during the call sees the new
// state. OnItemVisible does the same.
void CenterScrollViewItem::OnItemSelected(bool selected) {
    mIsSelected = selected;
    if (mScrollView) mScrollView->mLuaEventItemSelected(mLuaItemIndex, selected);
}

void CenterScrollViewItem::OnItemVisible(bool visible) {
    mIsViewVisible = visible;
    if (mScrollView) mScrollView->mLuaEventItemVisible(mLuaItemIndex, visible);
}

void CenterScrollViewItem::OnItemMoveBegin(float totalTime, float totalDistance, float moveDistance) {
    if (mScrollView) mScrollView->mLuaEventItemMoveBegin(mLuaItemIndex, totalTime, totalDistance, moveDistance);
}

void CenterScrollViewItem::OnItemMove(float totalTime, float totalDistance, float moveDistance) {
    if (mScrollView) mScrollView->mLuaEventItemMove(mLuaItemIndex, totalTime, totalDistance, moveDistance);
}

void CenterScrollViewItem::OnItemMoveEnd() {
    if (mScrollView) mScrollView->mLuaEventItemMoveEnd(mLuaItemIndex);
}

// The view

void CenterScrollView::Describe(Engine::TypeBuilder<CenterScrollView>& type) {
    using View = CenterScrollView;
    // The count is registered twice: mItemCount is the bare field, while ItemCount goes through
    // SetItemCount. Only the second rebuilds the items when it is written.
    type.Saved("mDragScrollMode", &View::mDragScrollMode)
        .Saved("mSingleDragModeThreshold", &View::mSingleDragModeThreshold)
        .Saved("mItemSize", &View::mItemSize)
        .Saved("mCenterItemOffset", &View::mCenterItemOffset)
        .Saved("mCenterItemScale", &View::mCenterItemScale)
        .Saved("mTargetMoveTime", &View::mTargetMoveTime)
        .Saved("mCenterBoundSize", &View::mCenterBoundSize)
        .Saved("mItemOffset", &View::mItemOffset)
        .Saved("mItemScale", &View::mItemScale)
        .Saved("mItemPadding", &View::mItemPadding)
        .Saved("mItemPrefab", &View::mItemPrefab)
        .Saved("mItemCount", &View::mItemCount)
        .Saved("mViewportTransform", &View::mViewportTransform)
        .Saved("mContentTransform", &View::mContentTransform)
        .Saved("mLuaModuleName", &View::mLuaModuleName)
        .Saved("mHorizontalScroll", &View::mHorizontalScroll)
        .Saved("mInertia", &View::mInertia)
        .Property("ItemCount", &View::ItemCount, &View::SetItemCount)
        .Method("MoveToItem", &View::MoveToItem)
        .Method("ResetCenterItemIndex", &View::ResetCenterItemIndex)
        .Method("UpdateScrollAxis", &View::UpdateScrollAxis)
        .Static("ClearScrollViewItemsPool", &View::ClearScrollViewItemsPool)
        .Method("OnBeginDrag", &View::OnBeginDrag)
        .Method("OnDrag", &View::OnDrag)
        .Method("OnEndDrag", &View::OnEndDrag)
        .Method("OnPointerClick", &View::OnPointerClick)
        .Property("IsHorizontalScroll", &View::IsHorizontalScroll)
        .Property("IsInertia", &View::IsInertia)
        .Property("IsActive", &View::IsActive)
        .Property("LuaEventItemInitialize", &View::LuaEventItemInitialize)
        .Property("LuaEventItemClick", &View::LuaEventItemClick)
        .Property("LuaEventItemSelected", &View::LuaEventItemSelected)
        .Property("LuaEventItemVisible", &View::LuaEventItemVisible)
        .Property("LuaEventItemMoveBegin", &View::LuaEventItemMoveBegin)
        .Property("LuaEventItemMoveEnd", &View::LuaEventItemMoveEnd)
        .Property("LuaEventItemMove", &View::LuaEventItemMove);
}

// The last index never drops below 0, even for an empty list, which keeps the lower bound of every
// clamp at or under the upper one. An unchanged count returns early, so it cannot be used to force
// a rebuild.
void CenterScrollView::SetItemCount(int count) {
    if (count == mItemCount) return;
    mItemCount = count;
    mItemEndIndex = std::max(0, mItemCount - 1);
    Rebuild();
}

// Only records the goal and where and when the glide began; Update does the moving on later
// frames. The start time and position matter only in Single mode, where StepTarget interpolates
// from them.
void CenterScrollView::MoveToItem(int index) {
    mTargetIndex = std::clamp(index, 0, mItemEndIndex);
    mTargetStartMoveTime = Engine::Time::unscaledTime();
    mTargetStartPosition = mContentTransform ? ContentPosition() : 0;
}

void CenterScrollView::ResetCenterItemIndex(int index) {
    index = std::clamp(index, 0, mItemEndIndex);
    // Set directly and not through MoveEnd, because the loop below sends the end report to every
    // item anyway.
    mMoveState = EMoveState::MoveEnd;
    EndDrag();
    // A glide still under way would otherwise carry the list off the item again.
    mTargetIndex = -1;
    // This value lasts only if the content is already in place. When the content really moves,
    // SetContentPosition clears it and works the selection out again.
    mSelectedItemIndex = index;
    SetContentPosition(-mItemCellSize * static_cast<float>(index));
    // Lua may change the list while it hears of an item, so each report looks the item up again.
    for (int i = 0; i < static_cast<int>(mItemsList.size()); ++i) {
        // Calls the On methods and not the setters, since the setters would swallow the report for
        // an item whose state is unchanged.
        if (CenterScrollViewItem* item = ItemAt(i)) item->OnItemVisible(IsVisibleIndex(i));
        if (CenterScrollViewItem* item = ItemAt(i)) item->OnItemSelected(IsSelectedAt(i));
        if (CenterScrollViewItem* item = ItemAt(i)) item->OnItemMoveEnd();
    }
}

// The two indexes pick x or y out of every vector in this class and are always each other's
// opposite. They must be set before any size or position is computed.
void CenterScrollView::UpdateScrollAxis() {
    mScrollAxisIndex = mHorizontalScroll ? 0 : 1;
    mFixedAxisIndex = mHorizontalScroll ? 1 : 0;
}

void CenterScrollView::ClearScrollViewItemsPool() { ItemsGameObjectsPool::ClearAllPoolsFreeItems(); }

bool CenterScrollView::IsActive() const { return isActiveAndEnabled() && mContentTransform; }

// Geometry

CenterScrollViewItem* CenterScrollView::ItemAt(int index) const {
    return index >= 0 && index < static_cast<int>(mItemsList.size()) ? mItemsList[static_cast<size_t>(index)].Get()
                                                                     : nullptr;
}

float CenterScrollView::ContentPosition() const { return mContentTransform->anchoredPosition()[mScrollAxisIndex]; }

// Content moves opposite to the index, hence the minus sign. With a cell of 120, position -200
// gives 1.67 and so index 2. A cell size of 0 or less would make the division meaningless and
// yields index 0.
int CenterScrollView::ClosestIndex(float position) const {
    if (mItemCellSize <= 0) return 0;
    return std::clamp(Engine::RoundToInt(-position / mItemCellSize), 0, mItemEndIndex);
}

// Being the closest item is not enough: its centre must also lie strictly inside the selected
// range. With items of 100, padding 20 and a bound size of 1, the range reaches 50 each way, so at
// position -55 item 0 is closest but 55 away, and nothing is selected.
bool CenterScrollView::IsSelectedAt(int index) const {
    const float at = -mItemCellSize * static_cast<float>(index);
    return index == mClosestSelectableIndex && at > mViewSelectedRange.x && at < mViewSelectedRange.y;
}

bool CenterScrollView::IsVisibleIndex(int index) const {
    return index >= mItemVisibleIndexs.x && index <= mItemVisibleIndexs.y;
}

Engine::RectTransform& CenterScrollView::ViewRect() const { return rectTransform(); }

// Recomputes both zones around the current content position, so it has to run after the content
// has moved. The previous visible indexes are kept for ForEachAffected, which needs them to reach
// items that have just left the view.
void CenterScrollView::UpdateZones() {
    const float position = mContentTransform ? ContentPosition() : 0;
    mItemSelectedBoundSize = mItemSize[mScrollAxisIndex] / 2 * mCenterBoundSize;
    // The visible zone is at least as wide as the selected one, so a selected item cannot fall
    // outside it in a very small view.
    mViewVisibleBoundSize =
        std::max(mViewVisibleLooseSize * ViewRect().rect().size()[mScrollAxisIndex] / 2, mItemSelectedBoundSize);
    mViewVisibleRange = {position - mViewVisibleBoundSize, position + mViewVisibleBoundSize};
    mViewSelectedRange = {position - mItemSelectedBoundSize, position + mItemSelectedBoundSize};
    mLastItemVisibleIndexs = mItemVisibleIndexs;
    // Without a usable cell size the indexes cannot be divided out, so the whole list counts as
    // visible.
    if (mItemCellSize <= 0) {
        mItemVisibleIndexs = {0, mItemEndIndex};
        return;
    }
    // Rounds outwards, so items partly in view are included. With a cell of 120, a view of 300 and
    // position -240, the range is -390 to -90, which gives floor(0.75) = 0 and ceil(3.25) = 4.
    mItemVisibleIndexs = {std::max(0, Engine::FloorToInt(-mViewVisibleRange.y / mItemCellSize)),
                          std::min(mItemEndIndex, Engine::CeilToInt(-mViewVisibleRange.x / mItemCellSize))};
}

// Derives all lengths from the cell size. Five items of 100 with padding 20 give a cell of 120 and
// a length of 480, so the content may travel from -480 (last item centred) to 0 (first), and items
// are placed from -240 upwards. The length spans centre to centre, so a single item gives 0.
void CenterScrollView::ResetContentSize() {
    mItemCellSize = mItemSize[mScrollAxisIndex] + mItemPadding;
    const float length = mItemCellSize * static_cast<float>(mItemEndIndex);
    mItemOffsetPosition = -length / 2;
    mContentBorderOffset = -length;
    mContentBorderEnd = 0;
    if (mContentTransform) {
        Vector2 size;
        size[mScrollAxisIndex] = length;
        // Takes the largest of three sizes, the content's own among them, so a rebuild never
        // shrinks the content across the scroll axis.
        size[mFixedAxisIndex] =
            std::max({ViewRect().rect().size()[mFixedAxisIndex], mContentTransform->rect().size()[mFixedAxisIndex],
                      mItemSize[mFixedAxisIndex]});
        mContentTransform->SetSizeDelta(size);
        mClosestSelectableIndex = ClosestIndex(ContentPosition());
    }
    UpdateZones();
    // Drops the old range, which belonged to the previous list and could make the next pass run
    // over indexes that mean something else now.
    mLastItemVisibleIndexs = mItemVisibleIndexs;
}

// Sets the place along the scroll axis, which depends only on the index. Fade must come
// afterwards, as it supplies the offset across the axis.
void CenterScrollView::PlaceItem(CenterScrollViewItem& item) const {
    Engine::RectTransform& place = item.ItemRectTransform();
    Vector2 position;
    position[mScrollAxisIndex] = mItemOffsetPosition + mItemCellSize * static_cast<float>(item.ItemIndex());
    place.SetAnchoredPosition(position);
    place.SetSizeDelta(mItemSize);
}

// Blends between the centre look and the outer look by distance in cells, capped at 1. With a cell
// of 120 and the content at -90, item 1 is 30 away, so t is 0.25; scales of 1 at the centre and
// 0.8 outside then give 0.95.
void CenterScrollView::Fade(CenterScrollViewItem& item, float position) const {
    const float centre = -mItemCellSize * static_cast<float>(item.ItemIndex());
    const float t = mItemCellSize > 0 ? std::min(std::abs((centre - position) / mItemCellSize), 1.0f) : 1.0f;
    Engine::RectTransform& place = item.ItemRectTransform();
    Vector2 anchored = place.anchoredPosition();
    anchored[mFixedAxisIndex] = mCenterItemOffset + t * (mItemOffset - mCenterItemOffset);
    place.SetAnchoredPosition(anchored);
    const Vector2 scale = mCenterItemScale + t * (mItemScale - mCenterItemScale);
    place.SetLocalScale({scale.x, scale.y, 1});
}

// The one place that moves the content. It clamps to the borders, moves, refreshes the zones and
// only then tells the items, so Lua sees the new position and ranges.
void CenterScrollView::SetContentPosition(float position) {
    if (!mContentTransform) return;
    position = std::clamp(position, mContentBorderOffset, mContentBorderEnd);
    // Updated even when the move below is too small to carry out, because StepTarget settles on
    // this index.
    mClosestSelectableIndex = ClosestIndex(position);
    if (std::abs(position - ContentPosition()) <= 1e-5f) return;
    // Cleared first, so the index stays -1 when the content rests between items. The pass below
    // sets it again if an item qualifies.
    mSelectedItemIndex = -1;
    Vector2 anchored = mContentTransform->anchoredPosition();
    anchored[mScrollAxisIndex] = position;
    mContentTransform->SetAnchoredPosition(anchored);
    UpdateZones();
    ForEachAffected([&](CenterScrollViewItem& item) {
        const int index = item.ItemIndex();
        item.SetIsViewVisible(IsVisibleIndex(index));
        item.SetIsSelected(IsSelectedAt(index));
        if (item.IsSelected()) mSelectedItemIndex = index;
        Fade(item, position);
    });
}

template <class Report>
void CenterScrollView::ForEachAffected(Report report) {
    // Covers everything from the lower of the old and new first indexes to the higher of the last
    // ones: 0 to 2 followed by 1 to 3 visits 0 to 3, so item 0 hears that it is hidden. The bounds
    // are fixed before the first report, and indexes past the list are skipped by ItemAt.
    const int first = std::max(0, std::min(mLastItemVisibleIndexs.x, mItemVisibleIndexs.x));
    const int last = std::max(mLastItemVisibleIndexs.y, mItemVisibleIndexs.y);
    // Lua hears of each item and may change the list meanwhile, so it is read afresh each time.
    for (int i = first; i <= last; ++i) {
        if (CenterScrollViewItem* item = ItemAt(i)) report(*item);
    }
}

// Building

void CenterScrollView::Start() {
    // The count may have been set as a plain field, without SetItemCount, so the last index is
    // derived again here. The Lua functions are looked up before Rebuild, which already reports to
    // them.
    mItemEndIndex = std::max(0, mItemCount - 1);
    LookUpLuaFunctions();
    Rebuild();
}

void CenterScrollView::LookUpLuaFunctions() {
    // The lookup happens once, from Start, so a module name changed later has no effect on the
    // functions in use. A module "Shop" yields names such as "Shop.OnItemClick".
    if (mLuaModuleName.empty()) return;
    using LuaFramework::LuaManager;
    const std::string& module = mLuaModuleName;
    mLuaEventItemInitialize = LuaManager::GetFuncInPath<void(int, Engine::SceneObject&)>(module + ".OnItemInitialize");
    mLuaEventItemClick = LuaManager::GetFuncInPath<void(int)>(module + ".OnItemClick");
    mLuaEventItemSelected = LuaManager::GetFuncInPath<void(int, bool)>(module + ".OnItemSelected");
    mLuaEventItemVisible = LuaManager::GetFuncInPath<void(int, bool)>(module + ".OnItemVisible");
    mLuaEventItemMoveBegin = LuaManager::GetFuncInPath<void(int, float, float, float)>(module + ".OnItemMoveBegin");
    mLuaEventItemMove = LuaManager::GetFuncInPath<void(int, float, float, float)>(module + ".OnItemMove");
    mLuaEventItemMoveEnd = LuaManager::GetFuncInPath<void(int)>(module + ".OnItemMoveEnd");
}

// The axis comes first, as the sizes depend on it. Old items are released before the template is
// checked, so a missing or unsuitable template leaves the view empty and not half old.
void CenterScrollView::Rebuild() {
    UpdateScrollAxis();
    ResetContentSize();
    if (!mContentTransform) return;
    ReleaseItems();
    mSelectedItemIndex = -1;
    if (mItemCount <= 0) return;
    if (!mItemPrefab) {
        Engine::Log::Error("CenterScrollView {}: there is no item template", name());
        return;
    }
    if (!mItemPrefab->GetComponent<CenterScrollViewItem>()) {
        Engine::Log::Error("CenterScrollView {}: the item template {} has no CenterScrollViewItem", name(),
                           mItemPrefab->name());
        return;
    }
    // Changed only after ReleaseItems, which still needs the former template to hand the old
    // copies back to the right pool.
    mBuiltPrefab = mItemPrefab;
    for (int index = 0; index < mItemCount; ++index) CreateItem(index);
}

void CenterScrollView::CreateItem(int index) {
    Engine::SceneObject& copy = ItemsGameObjectsPool::AllocItem(*mBuiltPrefab, &mContentTransform->transform());
    CenterScrollViewItem& item = *copy.GetComponent<CenterScrollViewItem>();
    // Index and view must be set before OnItemInitialize, which passes the one to Lua and reaches
    // Lua through the other.
    item.SetItemIndex(index);
    item.SetScrollView(this);
    PlaceItem(item);
    item.OnItemInitialize();
    const bool visible = IsVisibleIndex(index);
    copy.SetActive(visible);
    // Called directly and not through the setter: a copy from the pool may still carry the flags
    // of its last use, and the setter would then skip the first report.
    item.OnItemVisible(visible);
    // The view at rest on an item counts that item as selected, so that a single-step drag can start from it.
    const bool selected = IsSelectedAt(index);
    item.OnItemSelected(selected);
    if (selected) mSelectedItemIndex = index;
    item.OnItemMoveEnd();
    // Every new item gets its look here, since SetContentPosition later fades only those in or
    // near the visible range.
    Fade(item, ContentPosition());
    // Copies are made in index order and appended, so the place in the list equals the item index,
    // which ItemAt relies on. Until this line the list does not hold the item.
    mItemsList.emplace_back(item);
}

void CenterScrollView::ReleaseItems() {
    // The list is emptied before the first release, so code that runs meanwhile finds no items and
    // not half-released ones.
    for (const Engine::Ref<CenterScrollViewItem>& item : std::exchange(mItemsList, {})) {
        if (!item) continue;
        Engine::SceneObject& object = item->sceneObject();
        // Detached first, so that nothing the pooled copy does later reaches this view's Lua
        // functions.
        item->SetScrollView(nullptr);
        // The template serves as the key to the pool. If it is gone, there is no pool to return to
        // and the copy is destroyed.
        if (mBuiltPrefab) {
            ItemsGameObjectsPool::ReleaseItem(*mBuiltPrefab, object);
        } else {
            Engine::Destroy(object);
        }
    }
}

void CenterScrollView::OnDestroy() {
    // Items inside the view's own tree go down with it; the others go back to the pool.
    std::erase_if(mItemsList, [this](const Engine::Ref<CenterScrollViewItem>& item) {
        return !item || item->transform().IsChildOf(transform());
    });
    ReleaseItems();
}

// Moving

void CenterScrollView::Move(float delta) {
    mMoveTotalDistance += delta;
    mMoveTotalTime += Engine::Time::unscaledDeltaTime();
    SetContentPosition(ContentPosition() + delta);
    if (mMoveState == EMoveState::MoveEnd) MoveBegin(delta);
    mMoveState = EMoveState::Move;
    ForEachAffected([&](CenterScrollViewItem& item) { item.OnItemMove(mMoveTotalTime, mMoveTotalDistance, delta); });
}

void CenterScrollView::MoveBegin(float delta) {
    if (mMoveState == EMoveState::Move) MoveEnd();
    mMoveState = EMoveState::MoveBegin;
    // Overwrites what Move has just added, so the first step reports time 0 and its own delta. A
    // first step of 5 and a second of 3 report totals of 5 and 8.
    mMoveTotalTime = 0;
    mMoveTotalDistance = delta;
    ForEachAffected([&](CenterScrollViewItem& item) { item.OnItemMoveBegin(0, delta, delta); });
}

void CenterScrollView::MoveEnd() {
    mMoveState = EMoveState::MoveEnd;
    ForEachAffected([](CenterScrollViewItem& item) { item.OnItemMoveEnd(); });
}

// Returns where the content should come to rest and puts this frame's position in glide. During a
// drag both are the dragged position; otherwise the goal is the requested item or, without one,
// the closest.
float CenterScrollView::StepTarget(float& glide) const {
    if (mDragState) return glide = mTargetPosition;
    const int goal = mTargetIndex == -1 ? mClosestSelectableIndex : mTargetIndex;
    const float target = -mItemCellSize * static_cast<float>(goal);
    glide = target;
    if (mDragScrollMode == EDragScrollMode::Single && mTargetMoveTime > 0) {
        const auto elapsed = static_cast<float>(Engine::Time::unscaledTime() - mTargetStartMoveTime);
        // The share of the way still to go, falling linearly. From 0 to -120 in 1 second, after
        // 0.25 seconds 0.75 is left and glide is -30. In the last hundredth it goes straight to
        // the target, as it does throughout in Normal mode or with no move time.
        const float left = 1 - elapsed / mTargetMoveTime;
        if (left > 0.01f) glide = target + std::min(left, 1.0f) * (mTargetStartPosition - target);
    }
    return target;
}

void CenterScrollView::Update() {
    if (mItemCount < 1 || !mContentTransform) return;
    const float now = ContentPosition();
    float glide = 0;
    const float target = StepTarget(glide);
    if (std::abs(target - now) > 0.001f) {
        // At the very start of a glide the step can be almost nothing. No move is reported then,
        // but the target is kept, because the rest position is not reached yet.
        if (std::abs(glide - now) > 0.001f) Move(glide - now);
        return;
    }
    // Arrived: closes the last thousandth exactly, then reports the end once, as the state keeps
    // later frames from repeating it.
    if (mMoveState != EMoveState::MoveEnd) {
        SetContentPosition(target);
        MoveEnd();
    }
    // From here on the closest item is the goal again. This also drops a glide that a new drag has
    // halted.
    mTargetIndex = -1;
}

// The pointer

std::optional<Vector2> CenterScrollView::PointerInViewport(const Engine::PointerEvent& event) const {
    const Engine::RectTransform& space = mViewportTransform ? *mViewportTransform : rectTransform();
    return Engine::ScreenPointToLocal(space, event.position, event.pressCamera());
}

// Starts only with the primary button and a pointer that maps into the viewport. Taking the
// current position as target stops a glide under way, and in Single mode keeps the content still
// until the threshold is passed.
void CenterScrollView::OnBeginDrag(Engine::PointerEvent& event) {
    if (event.button != Engine::PointerButton::Primary || !IsActive()) return;
    const std::optional<Vector2> local = PointerInViewport(event);
    if (!local) return;
    mDragStartPosition = mLastTouchPosition = *local;
    mContentDragStartPosition = mContentTransform->anchoredPosition();
    mDragState = true;
    mTargetPosition = ContentPosition();
}

void CenterScrollView::OnDrag(Engine::PointerEvent& event) {
    if (!mDragState) return;
    const bool single = mDragScrollMode == EDragScrollMode::Single;
    std::optional<Vector2> local;
    // Single mode needs a selected item to count its step from. If any condition fails, the drag
    // is over for good, and later events of the same gesture are ignored.
    if (!IsActive() || event.button != Engine::PointerButton::Primary || (single && mSelectedItemIndex == -1) ||
        !(local = PointerInViewport(event))) {
        EndDrag();
        return;
    }
    const float along = (*local)[mScrollAxisIndex];
    if (single) {
        const float dragged = along - mDragStartPosition[mScrollAxisIndex];
        if (std::abs(dragged) > mSingleDragModeThreshold) {
            // Dragging towards the negative side goes to the next item. With a threshold of 100, a
            // drag from 250 to 140 is -110 and leads from item 1 to item 2. An unfinished target
            // counts as the starting item.
            const int from = mTargetIndex == -1 ? mSelectedItemIndex : mTargetIndex;
            const int to = dragged < 0 ? std::min(from + 1, mItemEndIndex) : std::max(from - 1, 0);
            // Must come before the glide can run, because StepTarget ignores the target index
            // during a drag. It also limits each gesture to one step.
            EndDrag();
            MoveToItem(to);
        }
    } else {
        // Adds only the movement since the last event; Update brings the content there on its next
        // run.
        mTargetPosition += along - mLastTouchPosition[mScrollAxisIndex];
    }
    mLastTouchPosition = *local;
}

void CenterScrollView::OnEndDrag(Engine::PointerEvent& event) {
    // Done before the pointer is mapped, so the drag ends even if the pointer has no place in the
    // viewport. The view then settles on the closest item.
    EndDrag();
    const std::optional<Vector2> local = PointerInViewport(event);
    if (!local) return;
    if (mDragScrollMode == EDragScrollMode::Normal)
        mTargetPosition += (*local)[mScrollAxisIndex] - mLastTouchPosition[mScrollAxisIndex];
    mLastTouchPosition = *local;
}

void CenterScrollView::OnPointerClick(Engine::PointerEvent& event) {
    // A single step ends the view's own drag before the finger lets go; that let-go is still no click.
    if (mDragState || event.dragging || event.button != Engine::PointerButton::Primary) return;
    // Items drawn later lie on top, so the search runs backwards through those that can be seen.
    const int first = std::max(0, mItemVisibleIndexs.x);
    // The visible range can reach past the list, for instance when no items were built, so the
    // search starts at the last existing item at most. An empty list starts at -1 and does
    // nothing.
    for (int i = std::min(mItemVisibleIndexs.y, static_cast<int>(mItemsList.size()) - 1); i >= first; --i) {
        CenterScrollViewItem* item = ItemAt(i);
        if (!item || !item->sceneObject().activeInHierarchy()) continue;
        Engine::RectTransform& place = item->ItemRectTransform();
        const std::optional<Vector2> local = Engine::ScreenPointToLocal(place, event.position, event.pressCamera());
        // Tested in the item's own space, so its scale and offset count. Only the first hit is
        // reported, even where items overlap.
        if (local && place.rect().Contains(*local)) {
            item->OnItemClick();
            return;
        }
    }
}

}  // namespace XFramework::UI
