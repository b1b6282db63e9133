/*
 * Runs a centring list view against a small Lua module that writes down its reports, then tests
 * the item pool and a stacking container on their own. The fixture fills in the view's fields
 * before the first frame, on which the items are made, so a test may still change them until it
 * steps. Gestures arrive either by calling the drag handlers or by posting input; frames then move
 * the content, and the checks read its position, the items and the Lua lines. Indices count from
 * zero in C++ and from one in those lines.
 */
#include <sstream>

#include "engine/base/Time.h"
#include "engine/input/Input.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiFixture.h"
#include "lua/LuaManager.h"
#include "ui/AutoLayoutContainer.h"
#include "ui/CenterScrollView.h"
#include "ui/ItemsGameObjectsPool.h"

using namespace Engine;
using namespace XFramework::UI;
using LuaFramework::LuaManager;
using testing::ElementsAre;
using testing::IsEmpty;

namespace {

/// Writes down every report, "kind index [arguments]", until taken.
constexpr std::string_view CarouselModule = R"(
    heard = {}
    local function hear(...) heard[#heard + 1] = table.concat({...}, " ") end
    function Take() local lines = table.concat(heard, "\n") heard = {} return lines end
    Lists = {Carousel = {}}
    local C = Lists.Carousel
    function C.OnItemInitialize(i, go) hear("init", i, go.name) end
    function C.OnItemClick(i) hear("click", i) end
    function C.OnItemSelected(i, on) hear("selected", i, tostring(on)) end
    function C.OnItemVisible(i, on) hear("visible", i, tostring(on)) end
    function C.OnItemMoveBegin(i, t, d, m) hear("begin", i, string.format("%.0f %.0f %.0f", t, d, m)) end
    function C.OnItemMove(i, t, d, m) hear("move", i, string.format("%.0f %.0f", d, m)) end
    function C.OnItemMoveEnd(i) hear("end", i) end
    -- Only a click is heard here; the other reports must be skipped.
    Partial = {}
    function Partial.OnItemClick(i) hear("partial click", i) end
)";

constexpr Vector2 Centre{270, 480};

// Five items of 100 x 100 with a gap of 20, so a cell of 120 and content positions from -480 to 0. The view spans
// the screen's width, 200 high around its middle; item i stands at screen x 270 + 120 i - p, with p the content's
// anchored position.
class Carousel : public Testing::UiTest {
protected:
    // The rectangle is centred on the canvas, so the view's middle falls on Centre and a tap's
    // offset from there is its offset from the centred item.
    Carousel() : view(Add<CenterScrollView>("view", {-270, -100, 540, 200})) {
        LuaManager::Init();
        Testing::TakeErrors();  // The bare host has no script key, which these tests do not need.
        LuaManager::Dotring(std::string(CarouselModule));

        view.sceneObject().AddComponent<Image>().SetColor({0, 0, 0, 1});
        SceneObject& content = SceneObject::Create("content", &view.transform());
        RectTransform& place = content.rectTransform();
        // Anchored to the view's middle with the pivot on its left edge, the content at position 0
        // has that edge in the middle. It is 4 * 120 = 480 wide and item 0 stands at -240 in it,
        // on the edge, so item 0 is the centred one.
        place.SetAnchorMin({0.5f, 0.5f});
        place.SetAnchorMax({0.5f, 0.5f});
        place.SetPivot({0, 0.5f});

        SceneObject& item = SceneObject::Create("item", &canvasObject.transform());
        // The template stays hidden; the view switches its copies on and off by itself.
        item.SetActive(false);
        item.AddComponent<Image>();
        item.AddComponent<CenterScrollViewItem>();

        view.mItemPrefab = item;
        view.mContentTransform = place;
        view.mItemSize = {100, 100};
        view.mItemPadding = 20;
        view.mItemCount = 5;
        view.mLuaModuleName = "Lists.Carousel";
    }

    /// The reports of that kind since last asked; all the others are dropped.
    static std::vector<std::string> Take(std::string_view kind) {
        // The Lua side empties its list on this call, so two kinds from the same step cannot be
        // asked for one after the other. The kind is a prefix: an empty one keeps every line, and
        // "move 2" keeps the moves of one item.
        std::istringstream lines(LuaManager::GetFunc<std::string()>("Take")());
        std::vector<std::string> found;
        for (std::string line; std::getline(lines, line);) {
            if (line.starts_with(kind)) found.push_back(line);
        }
        return found;
    }
    float Position() const { return view.mContentTransform->anchoredPosition().x; }

    /// Drags by hand from the centre by `distance` along x, without letting go.
    void DragBy(float distance) {
        // Each call is a new gesture from the centre, so its distance does not add to an earlier
        // one. Tests step a frame before they read what came of it.
        pointer->position = Centre;
        view.OnBeginDrag(*pointer);
        pointer->position.x += distance;
        view.OnDrag(*pointer);
    }
    void Release() { view.OnEndDrag(*pointer); }

    static void Tap(Vector2 at) {
        Input::Post({PointerAction::Kind::Down, at});
        // A frame between the two lets the press be handled before the let-go arrives.
        Testing::StepFrames();
        Input::Post({PointerAction::Kind::Up, at});
        Testing::StepFrames();
    }

    CenterScrollView& view;
    Ref<PointerEvent> pointer = New<PointerEvent>();
};

TEST_F(Carousel, ItemsReportFromOneWithTheItemsInTheViewShownAndTheFirstSelected) {
    Testing::StepFrames();
    EXPECT_THAT(Take("init"), ElementsAre("init 1 item", "init 2 item", "init 3 item", "init 4 item", "init 5 item"));
    ASSERT_EQ(view.Items().size(), 5u);
    // Half the view is 270 wide: items 0 to 3 reach into it.
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(view.Items()[size_t(i)]->sceneObject().activeSelf(), i <= 3) << i;
        EXPECT_EQ(view.Items()[size_t(i)]->IsSelected(), i == 0) << i;
        EXPECT_EQ(view.Items()[size_t(i)]->rectTransform().anchoredPosition(), Vector2(-240 + 120 * i, 0)) << i;
    }
    EXPECT_EQ(view.SelectedItemIndex(), 0);
    // Five items leave four steps between the first and the last centre: 4 * 120 = 480.
    EXPECT_EQ(view.mContentTransform->sizeDelta(), Vector2(480, 200));
}

TEST_F(Carousel, AClickReportsTheItemUnderThePointerWhereverTheListStands) {
    Testing::StepFrames();
    Take("");
    // Item 2 stands 2 * 120 from the centre and reports itself as 3.
    Tap({Centre.x + 240, Centre.y});
    EXPECT_THAT(Take("click"), ElementsAre("click 3"));

    view.ResetCenterItemIndex(1);
    ASSERT_EQ(Position(), -120);
    // With the content at -120, item 2 is 240 - 120 = 120 to the right, item 1 in the middle and
    // item 0 at -120. The third tap, 45 off both ways, is still inside the half size of 50.
    Tap({Centre.x + 120, Centre.y});
    Tap(Centre);
    Tap({Centre.x - 120 + 45, Centre.y + 45});
    EXPECT_THAT(Take("click"), ElementsAre("click 3", "click 2", "click 1"));

    // Between two items, above them, and on an item scaled down away from the centre, nothing is clicked.
    view.mItemScale = {0.5f, 0.5f};
    // Item 2 in the middle keeps its half size of 50, while item 3, a full cell away, shrinks to
    // 25. So 60 falls in the gap from 50 to 95, a tap 40 past item 3's centre misses it and one 20
    // past hits it.
    view.ResetCenterItemIndex(2);
    Tap({Centre.x + 60, Centre.y});
    Tap({Centre.x, Centre.y + 70});
    Tap({Centre.x + 120 + 40, Centre.y});
    EXPECT_THAT(Take("click"), IsEmpty());
    Tap({Centre.x + 120 + 20, Centre.y});
    EXPECT_THAT(Take("click"), ElementsAre("click 4"));
}

TEST_F(Carousel, TheClosestItemRoundsHalvesToEvenAndIsSelectedOnlyStrictlyInsideItsZone) {
    view.mDragScrollMode = CenterScrollView::EDragScrollMode::Normal;
    Testing::StepFrames();
    // A drag from 0 is held to the range, so 50 stays at 0 and -700 stops at -480. The nearest
    // index is the distance over the cell: 180 gives 1.5 and 300 gives 2.5, both rounding to 2,
    // hence -240. At -170 item 1 is the nearest but exactly 50 from the middle, which is not
    // inside its zone, so the selected index is -1 until the list settles.
    struct Case {
        float drag;
        float position;
        int selected;
        float settled;
    };
    // Item 1 is selected between -170 and -70, exclusive, while it is the closest; on release the list settles on
    // the closest item, halves going to the even one.
    for (const Case& each : {Case{-130, -130, 1, -120}, Case{-170, -170, -1, -120}, Case{-180, -180, -1, -240},
                             Case{-300, -300, -1, -240}, Case{-250, -250, 2, -240}, Case{-70, -70, -1, -120},
                             Case{-71, -71, 1, -120}, Case{50, 0, 0, 0}, Case{-700, -480, 4, -480}}) {
        // Back at 0, so that the drag distance is also the position it leads to, within the range.
        view.ResetCenterItemIndex(0);
        DragBy(each.drag);
        Testing::StepFrames();
        EXPECT_FLOAT_EQ(Position(), each.position) << each.drag;
        EXPECT_EQ(view.SelectedItemIndex(), each.selected) << each.drag;
        for (const Ref<CenterScrollViewItem>& item : view.Items())
            EXPECT_EQ(item->IsSelected(), item->ItemIndex() == each.selected) << each.drag;
        Release();
        Testing::StepFrames();
        EXPECT_FLOAT_EQ(Position(), each.settled) << each.drag;
    }
}

TEST_F(Carousel, InNormalModeTheListFollowsTheFingerAndSettlesOnTheNearestItemInOneFrame) {
    view.mDragScrollMode = CenterScrollView::EDragScrollMode::Normal;
    // In the middle an item is shifted by 10 and a full cell away by -20, with a linear way
    // between them.
    view.mCenterItemOffset = 10;
    view.mItemOffset = -20;
    view.mItemScale = {0.5f, 0.5f};
    Testing::StepFrames();
    Take("");

    // The last two numbers of a begin line are the distance since the move began and the distance
    // of this frame, which are alike on a move's first frame.
    DragBy(-50);
    Testing::StepFrames();
    // Items 0 to 3 were or are in the view: item 4 hears nothing.
    EXPECT_THAT(Take("begin"),
                ElementsAre("begin 1 0 -50 -50", "begin 2 0 -50 -50", "begin 3 0 -50 -50", "begin 4 0 -50 -50"));
    // The finger goes on by 20 within the same move, so the report says -70 in total and -20 for
    // this frame.
    pointer->position.x -= 20;
    view.OnDrag(*pointer);
    Testing::StepFrames();
    EXPECT_EQ(Position(), -70);
    EXPECT_THAT(Take("move 2"), ElementsAre("move 2 -70 -20"));
    // Item 1 is 70 of a 120 cell from the centre: its offset and scale are that far on from the centre's.
    const RectTransform& second = view.Items()[1]->rectTransform();
    // The item's centre is 120 - 70 = 50 from the middle. The offset goes from 10 towards -20, so
    // by 12.5 to -2.5, and the scale drops by 0.208 to about 0.79.
    EXPECT_NEAR(second.anchoredPosition().y, 10 + 50.0f / 120 * -30, 1e-4);
    EXPECT_NEAR(second.localScale().x, 1 - 50.0f / 120 * 0.5f, 1e-4);

    // A finger that holds still lets the move end.
    Testing::StepFrames();
    EXPECT_THAT(Take("end"), testing::SizeIs(4));

    Release();
    // From -70 the list settles on item 1, since 70 / 120 is 0.58 and rounds to 1. The jump of -50
    // is a new move, so its total starts from 0 again and equals the frame's own distance.
    Testing::StepFrames();
    EXPECT_EQ(Position(), -120);
    EXPECT_THAT(Take(""), testing::Contains("move 2 -50 -50"));
    Testing::StepFrames();
    // At -120 the fifth item stands 360 from the middle, as the fourth did at the start, so it
    // joins this move and ends with the rest.
    EXPECT_THAT(Take("end"), testing::SizeIs(5));
    EXPECT_EQ(view.SelectedItemIndex(), 1);
    EXPECT_EQ(second.localScale(), Vector3(1));
    EXPECT_EQ(second.anchoredPosition().y, 10);
}

TEST_F(Carousel, AColumnScrollsAndShiftsAlongTheOtherAxes) {
    view.mHorizontalScroll = false;
    view.mDragScrollMode = CenterScrollView::EDragScrollMode::Normal;
    view.mItemOffset = 30;
    // The column grows upwards from item 0, so the pivot goes on the lower edge, as it was on the
    // left one for a row.
    view.mContentTransform->SetPivot({0.5f, 0});
    Testing::StepFrames();
    EXPECT_EQ(view.mContentTransform->sizeDelta(), Vector2(540, 480));
    // Here x carries the offset, 30 for an item two cells off, and y the place in the column: 2 *
    // 120 - 240 = 0.
    EXPECT_EQ(view.Items()[2]->rectTransform().anchoredPosition(), Vector2(30, 0));

    pointer->position = Centre;
    view.OnBeginDrag(*pointer);
    // Two cells down bring item 2 to the middle, where its sideways offset is back to 0.
    pointer->position.y -= 240;
    view.OnDrag(*pointer);
    Testing::StepFrames();
    EXPECT_EQ(view.mContentTransform->anchoredPosition(), Vector2(0, -240));
    EXPECT_EQ(view.SelectedItemIndex(), 2);
    EXPECT_EQ(view.Items()[2]->rectTransform().anchoredPosition(), Vector2(0, 0));
    Release();
    Take("");
    // Item 1 is now one cell below the middle, and reports as 2.
    Tap({Centre.x, Centre.y - 120});
    EXPECT_THAT(Take("click"), ElementsAre("click 2"));
}

TEST_F(Carousel, InSingleModeADragPastTheThresholdGlidesOneItemOnUnscaledTime) {
    Testing::StepFrames();
    Time::SetTimeScale(0);
    DragBy(-90);
    Testing::StepFrames(5);
    EXPECT_EQ(Position(), 0) << "under the threshold";
    // The same drag grows from 90 to 110, which is past the threshold, so the glide starts while
    // the finger is still down.
    pointer->position.x -= 20;
    view.OnDrag(*pointer);
    Testing::StepFrames(30);
    EXPECT_NEAR(Position(), -60, 2.5f) << "half of the second's glide, with time stopped for the game";

    // A drag while no item is selected, as in the middle of a glide, is cancelled and leaves the goal alone.
    DragBy(-300);
    // With the 30 before, this makes 70 frames, more than the 60 that the glide takes, so the
    // content has landed.
    Testing::StepFrames(40);
    EXPECT_EQ(Position(), -120);
    EXPECT_EQ(view.SelectedItemIndex(), 1);

    // The other way, and no further than the first item.
    DragBy(150);
    Testing::StepFrames(70);
    DragBy(150);
    Testing::StepFrames(70);
    EXPECT_EQ(Position(), 0);
    // The index is limited to 4, which stands at -4 * 120.
    view.MoveToItem(99);
    Testing::StepFrames(70);
    EXPECT_EQ(Position(), -480) << "a move to an index past the end goes to the last item";
}

TEST_F(Carousel, ALetGoThatEndsADragIsNoClick) {
    Testing::StepFrames();
    Take("");
    for (const auto mode : {CenterScrollView::EDragScrollMode::Single, CenterScrollView::EDragScrollMode::Normal}) {
        view.mDragScrollMode = mode;
        // Past the single step's threshold, and let go over the item that the pointer came to.
        view.ResetCenterItemIndex(0);
        // Posted as input and not through DragBy, because it is the input path that turns a let-go
        // into a click.
        Input::Post({PointerAction::Kind::Down, {Centre.x + 240, Centre.y}});
        Testing::StepFrames();
        Input::Post({PointerAction::Kind::Move, {Centre.x + 230, Centre.y}});
        Testing::StepFrames();
        // The pointer has gone 130 to the left in all. In Normal mode the list comes along, so
        // item 2, pressed at 240, is under the pointer again at the let-go: press and release
        // share an item, and only the drag between them holds the click back.
        Input::Post({PointerAction::Kind::Move, {Centre.x + 110, Centre.y}});
        Testing::StepFrames();
        Input::Post({PointerAction::Kind::Up, {Centre.x + 110, Centre.y}});
        // Single mode needs these frames for its glide; Normal mode is there after one.
        Testing::StepFrames(70);
        EXPECT_EQ(Position(), -120) << static_cast<int>(mode);
        EXPECT_THAT(Take("click"), IsEmpty()) << static_cast<int>(mode);
    }
}

TEST_F(Carousel, AResetReportsEveryItemAndAnEqualCountRebuildsNothing) {
    Testing::StepFrames();
    Take("");
    view.ResetCenterItemIndex(0);
    // The items report in turn with three lines each, visible, selected and end, so the fifth one
    // starts at 4 * 3 = 12.
    const std::vector<std::string> all = Take("");
    EXPECT_EQ(std::ranges::count_if(all, [](auto& line) { return line.starts_with("visible"); }), 5);
    EXPECT_EQ(std::ranges::count_if(all, [](auto& line) { return line.starts_with("end"); }), 5);
    EXPECT_THAT(std::vector(all.begin(), all.begin() + 3), ElementsAre("visible 1 true", "selected 1 true", "end 1"));
    EXPECT_EQ(all[12], "visible 5 false");

    view.SetItemCount(5);
    EXPECT_THAT(Take(""), IsEmpty());
    std::vector<SceneObject*> before;
    // These addresses are kept to be compared and are not followed, since the rebuild decides what
    // becomes of the objects.
    for (const auto& item : view.Items()) before.push_back(&item->sceneObject());
    view.SetItemCount(3);
    EXPECT_THAT(Take("init"), ElementsAre("init 1 item", "init 2 item", "init 3 item"));
    for (const auto& item : view.Items())
        EXPECT_THAT(before, testing::Contains(&item->sceneObject())) << "a rebuild takes its copies from the pool";
    Testing::StepFrames();
    // The two spare copies have left the content, and its width has shrunk to 2 * 120.
    EXPECT_EQ(view.mContentTransform->transform().children().size(), 3u);
    EXPECT_EQ(view.mContentTransform->sizeDelta().x, 240);
}

TEST_F(Carousel, ModuleFunctionsThatLuaLacksAreSkipped) {
    // This module has a click function and no other, so making, showing and selecting items must
    // pass without a line or an error.
    view.mLuaModuleName = "Partial";
    Testing::StepFrames();
    view.ResetCenterItemIndex(2);
    Tap({Centre.x, Centre.y});
    EXPECT_THAT(Take(""), ElementsAre("partial click 3"));
    EXPECT_THAT(Testing::TakeErrors(), IsEmpty());
}

TEST_F(Carousel, ATemplateWithoutAnItemComponentIsOneClearErrorAndNoItems) {
    SceneObject& bare = SceneObject::Create("bare");
    view.mItemPrefab = bare;
    // Three frames, so that an attempt repeated on each would leave more than one error.
    Testing::StepFrames(3);
    EXPECT_TRUE(view.Items().empty());
    EXPECT_THAT(Testing::TakeErrors(), ElementsAre(testing::HasSubstr("has no CenterScrollViewItem")));
}

TEST_F(Carousel, ScriptsDriveTheViewThroughItsBinding) {
    Testing::StepFrames();
    Take("");
    // A failing assert ends the script there, so the two checks below also show that it got as far
    // as the rebuild and SetInactive. The list is centred on item 4 when the count falls to 2, so
    // the rebuild meets an index past the new end. rawequal asks for the very same view back,
    // which lets calls be chained. The fresh view has no fields set, so its item size is the
    // default.
    LuaManager::Dotring(R"(
        local view = Engine.SceneObject.Find("Canvas/view"):GetComponent(XFramework.UI.CenterScrollView)
        assert(view.IsHorizontalScroll and not view.IsInertia and view.IsActive)
        assert(view.mDragScrollMode == XFramework.UI.CenterScrollView.EDragScrollMode.Single)
        assert(view.ItemCount == 5 and view.LuaEventItemClick ~= nil)
        view:ResetCenterItemIndex(4)
        view.ItemCount = 2
        assert(rawequal(view:SetInactive(), view))
        local fresh = Engine.SceneObject("fresh"):AddComponent(XFramework.UI.CenterScrollView)
        assert(fresh.mItemSize.x == 100 and fresh.mItemSize.y == 200 and not fresh.IsActive)
        XFramework.UI.CenterScrollView.ClearScrollViewItemsPool()
    )");
    EXPECT_THAT(Take("init"), ElementsAre("init 1 item", "init 2 item"));
    EXPECT_FALSE(view.sceneObject().activeSelf());
}

class ItemPools : public Testing::UiTest {};

TEST_F(ItemPools, ReleasedCopiesWaitUnderThePoolNodeForTheirTemplate) {
    SceneObject& original = SceneObject::Create("row");
    SceneObject& other = SceneObject::Create("other");
    // The copy comes inactive under the parent asked for, and it is up to the caller to switch it
    // on.
    Ref<SceneObject> first = ItemsGameObjectsPool::AllocItem(original, &canvasObject.transform());
    EXPECT_FALSE(first->activeSelf());
    EXPECT_EQ(first->transform().parent(), &canvasObject.transform());
    first->SetActive(true);
    // Giving back names the template too, since free copies are kept by template. The frame that
    // follows would expose a copy that was destroyed instead of parked.
    ItemsGameObjectsPool::ReleaseItem(original, *first);
    Testing::StepFrames();
    ASSERT_TRUE(first) << "a copy given back is parked even when none was ever made without a parent";
    EXPECT_FALSE(first->activeSelf());
    Ref<Transform> node = first->transform().parent();
    ASSERT_TRUE(node);
    EXPECT_EQ(node->sceneObject().name(), "CenterScrollViewItemPool");

    // With no parent given, the parked copy is handed out again and stays under the pool's own
    // node.
    SceneObject& parked = ItemsGameObjectsPool::AllocItem(original, nullptr);
    EXPECT_EQ(&parked, first.Get());
    EXPECT_EQ(parked.transform().parent(), node.Get());
    ItemsGameObjectsPool::ReleaseItem(original, parked);
    EXPECT_NE(&ItemsGameObjectsPool::AllocItem(other, nullptr), &parked) << "each template has its own copies";
    // The other template got a copy of its own, so the parked one was still free for this call.
    EXPECT_EQ(&ItemsGameObjectsPool::AllocItem(original, &canvasObject.transform()), &parked);
    EXPECT_EQ(parked.transform().parent(), &canvasObject.transform());

    ItemsGameObjectsPool::ReleaseItem(original, parked);
    // The Ref turns null once the object is gone, which a plain reference cannot show; parked must
    // not be used after the clear.
    const Ref<SceneObject> watched = parked;
    ItemsGameObjectsPool::ClearAllPoolsFreeItems();
    Testing::StepFrames();
    EXPECT_FALSE(watched);
    // Clearing destroys the free copies and empties the table, while the node itself stays.
    EXPECT_TRUE(node);
    EXPECT_TRUE(ItemsGameObjectsPool::msItemsPoolTable.empty());
}

TEST_F(ItemPools, AContainerStacksItsCopiesFromTheTopLeftAndFitsThem) {
    SceneObject& original = SceneObject::Create("cell");
    auto& container = Add<AutoLayoutContainer>("column", {0, 0, 10, 10});
    container.mItemPrefab = original;
    container.mItemSize = {100, 50};
    container.mItemSpace = 10;
    container.mContainerPadding = {5, 5, 5, 5};
    container.SetDataCount(3);
    std::vector<Vector2> placed;
    for (const Ref<SceneObject>& copy : container.mItemsList) {
        EXPECT_TRUE(copy->activeSelf());
        placed.push_back(copy->rectTransform().anchoredPosition());
    }
    // Down the column a position is the middle of the copy: 5 + 25 = 30, then steps of 50 + 10.
    // Across it, x is the edge at the padding of 5. The box is 5 + 100 + 5 = 110 wide and 5 + 3 *
    // 50 + 2 * 10 + 5 = 180 high.
    EXPECT_THAT(placed, ElementsAre(Vector2(5, -30), Vector2(5, -90), Vector2(5, -150)));
    EXPECT_EQ(container.rectTransform().sizeDelta(), Vector2(110, 180));

    container.mIsHorizontal = true;
    container.SetDataCount(2);
    // Along the row the second copy's middle is at 165, and y is now the edge. The box is 5 + 2 *
    // 100 + 10 + 5 = 220 by 5 + 50 + 5 = 60.
    EXPECT_EQ(container.mItemsList[1]->rectTransform().anchoredPosition(), Vector2(5 + 50 + 110, -5));
    EXPECT_EQ(container.rectTransform().sizeDelta(), Vector2(220, 60));

    // Going to none keeps the size; without a template nothing changes.
    container.SetDataCount(0);
    EXPECT_EQ(container.rectTransform().sizeDelta(), Vector2(220, 60));
    container.mItemPrefab = nullptr;
    container.SetDataCount(4);
    EXPECT_EQ(container.DataCount(), 0);
}

}  // namespace
