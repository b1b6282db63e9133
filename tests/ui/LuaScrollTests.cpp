/*
 * Scrolls lists, pagers and group lists from Lua and checks which rows are bound, what the
 * listeners hear and where the content comes to rest. Most lists come from the global makeList
 * that the fixture defines; the pull test builds its list in C++ and hands it to the script as
 * globals. Changes to a list show after step has run some frames, so the scripts alternate between
 * setting a value, stepping and comparing.
 */
#include "ScrollListSupport.h"
#include "support/LuaTest.h"
#include "ui/ScrollUpdate.h"

namespace {

class LuaScroll : public Testing::LuaTest {
protected:
    LuaScroll() {
        // In makeList the row template is hidden and the list's fields are filled before dataCount
        // is set. setUp also runs before that, so options such as itemCache or loop are in place
        // when step builds the first rows. A 300 high view over 100 high rows gives the viewCount
        // of 3 that the tests expect.
        Run(R"(
            UI = XFramework.UI
            Row = Testing.CountingItem
            -- A 300 by 300 view whose rows are 100 high, built and filled from a script.
            function makeList(T, count, setUp)
                local root = Engine.SceneObject("List")
                root.transform.sizeDelta = Engine.Vector2(300, 300)
                local content = Engine.SceneObject("Content")
                content.transform.parent = root.transform
                local row = Engine.SceneObject("Row")
                row.transform.parent = content.transform
                row:AddComponent(Row)
                row:SetInactive()
                local list = root:AddComponent(T)
                list.content = content.transform
                list.itemBase = row
                list.dataSource = UI.ScrollView.DataSource.Dynamic
                list.itemSize = Engine.Vector2(100, 100)
                list.startCorner = UI.ScrollView.StartCorner.Top
                if setUp then setUp(list) end
                list.dataCount = count
                step()
                return list, content
            end
        )");
    }
};

// Three rows fill the view and itemCache adds two, hence five items for the whole run. At y = 370,
// first is 3: rows 3 to 6 must be active, since the view spans 370 to 670, and row 2 stays active
// as the spare above. At first = 0 there is no row above, so the expected value becomes nil.
// Velocity is zeroed at every position so that inertia can't carry the content away from the y
// that the checks use. Binds are compared with the number of items whose dataIndex changed, which
// catches both a needless bind and a missed one.
TEST_F(LuaScroll, TenThousandRowsScrollWithABindOnlyForARowThatComesIntoView) {
    Run(R"(
        -- Two spare rows: one stays above the view while the other waits below it.
        local list, content = makeList(UI.ScrollView, 10000, function(list) list.itemCache = 2 end)
        local items = list.items
        same({#items, list.viewCount, list.itemLength}, {5, 3, 100})
        local binds = Row.allBinds
        local last = {}
        for i, item in ipairs(items) do last[i] = item.dataIndex end

        -- Down the list in uneven steps, then a jump near its end and back up a little.
        local positions = {}
        for y = 37, 9000, 37 do positions[#positions + 1] = y end
        positions[#positions + 1] = 9650
        for y = 9640, 9300, -23 do positions[#positions + 1] = y end
        for _, y in ipairs(positions) do
            content.transform.anchoredPosition = Engine.Vector2(0, y)
            list.velocity = Engine.Vector2(0, 0)
            step(1, 0)
            local changed = 0
            for i, item in ipairs(items) do
                if item.dataIndex ~= last[i] then changed = changed + 1 end
                last[i] = item.dataIndex
            end
            same(Row.allBinds - binds, changed)
            binds = Row.allBinds

            local first = math.floor(y / 100)
            local shown = {}
            for _, item in ipairs(items) do if item.activeSelf then shown[item.dataIndex] = true end end
            for row = first, math.min(first + 3, 9999) do same(shown[row], true) end
            same(shown[first - 1], first > 0 or nil)
            same(list.curIndex, first)
        end
        -- Each row that came into view was bound once: no more binds than rows passed.
        same(Row.allBinds <= 5 + 90 + 5 + 4, true)
        same(#list.items, 5)
    )");
}

// Setting location only starts the move: snapIndex is 28 at once, but the listener hears 28 after
// the frames have run, and location then reads -1 again. An item that is set inactive drops its
// dataIndex to -1, and SetActive without an argument means active. The frame rate set by
// ScrollCheckFPS stays at 12 when the list is hidden.
TEST_F(LuaScroll, ScriptsReachTheListsSurface) {
    Run(R"(
        local list = makeList(UI.ScrollView, 30, function(list)
            list.snap = true
            list.loop = true
        end)
        same({list.axis, list.dataCount, list.loop, list.viewCount}, {UI.ScrollView.Direction.Vertical, 30, true, 3})
        local heard = {}
        list.onItemSelected:AddListener(function(line) heard[#heard + 1] = line end)
        list.location = 28
        same(list.snapIndex, 28)
        step(120)
        same({heard, list.curDataIndex, list.location}, {{28}, 28, -1})

        -- The items that the list hands out answer to their own operations too.
        local item = list.items[1]
        item:UpdateItem(7)
        same(item.dataIndex, 7)
        item:Select()
        item:SetActive(false)
        same({item.dataIndex, item.activeSelf}, {-1, false})
        same(item:SetActive(), item)
        same(item.activeSelf, true)

        UI.ScrollView.mainFPS = 12
        UI.ScrollView.ScrollCheckFPS(Engine.Vector2(0, 1))
        same(Engine.Application.targetFrameRate, 12)
        same(list:SetInactive(), list)
        same(Engine.Application.targetFrameRate, 12)
    )");
}

TEST_F(LuaScroll, APullAsksLuaForDataAndTheListWaitsForItsAnswer) {
    // The panels come with the content.
    Testing::ScrollFixture<XFramework::UI::ScrollUpdate> fixture([](XFramework::UI::ScrollUpdate& view) {
        view.m_dataCount = 20;
        view.m_frontUpdate = true;
    });
    // The panel is a child of the content and so moves with it. Its height of 120 is where the
    // list waits: pulled to -150 and released, the content settles at -120 to keep the panel in
    // view.
    Engine::SceneObject& front = Engine::SceneObject::Create("Front", &fixture.content.transform());
    front.rectTransform().SetSizeDelta({300, 120});
    fixture.list->m_frontRect = front.rectTransform();
    // The script below finds these two objects under the global names list and content.
    Set("list", fixture.list);
    Set("content", &fixture.content);
    // The list asks once, with 0 for the front end, and disables itself; another 30 frames bring
    // no second request. UpdateCallback(0, 40) answers for that end with the new dataCount,
    // enables the list again and lets the content return to 0. The parameter is called end_
    // because end is a Lua keyword.
    Run(R"(
        step()
        local asked = {}
        list.onUpdate:AddListener(function(end_) asked[#asked + 1] = end_ end)
        content.transform.anchoredPosition = Engine.Vector2(0, -150)
        list:OnEndDrag(Engine.PointerEvent())
        step(30)
        same({asked, list.enabled, content.transform.anchoredPosition.y}, {{0}, false, -120})
        step(30)
        same(#asked, 1)
        list:UpdateCallback(0, 40)
        same({list.enabled, list.backUpdate, list.dataCount}, {true, true, 40})
        step(60)
        same(math.abs(content.transform.anchoredPosition.y) < 0.1, true)
    )");
}

// With loop on, page numbers wrap: of 5 pages, 5 becomes 0 and -1 becomes 4. No frame runs between
// the two calls, so the listener hears only page 4. For the groups, the callbacks are set before
// CacheGroups, which spawns 7 slots, two more than the five 100 high groups that fit a 500 high
// view. Heights 100, 200 and 300 put the last group's start at 300, inside the view, so groups 0
// to 2 are all bound. Group numbers start at 0, while the groupHeights table starts at 1.
TEST_F(LuaScroll, ALoopingPagerAndAGroupListAreDrivenFromLua) {
    Run(R"(
        local pages = {}
        local pager = makeList(UI.ScrollPage, 5, function(list)
            list.loop, list.snap = true, true
        end)
        pager.onPageChanged:AddListener(function(page) pages[#pages + 1] = page end)
        pager:GotoPage(5)
        same(pager.targetIndex, 0)
        pager:GotoPage(-1)
        step(120)
        same({pages, pager.curPageIndex}, {{4}, 4})

        local root = Engine.SceneObject("Groups")
        root.transform.sizeDelta = Engine.Vector2(100, 500)
        local content = Engine.SceneObject("Content")
        content.transform.parent = root.transform
        local prefab = Engine.SceneObject("Prefab")
        prefab.transform.parent = content.transform
        local groups = root:AddComponent(UI.ScrollGroup)
        groups.content = content.transform
        local spawned, bound = 0, {}
        groups.onSpawnGroup = function(slot, copy) spawned = spawned + 1 end
        groups.onUpdateGroup = function(slot, group) bound[#bound + 1] = group end
        groups.onReleaseGroup = function(slot) end
        same(groups.groupPrefab, nil)
        groups.groupPrefab = prefab
        groups:CacheGroups(100)
        groups:SetGroupHeights({100, 200, 300})
        same({spawned, bound, #groups.groupHeights, groups.groupHeights[3]}, {7, {0, 1, 2}, 3, 300})
    )");
}

}  // namespace
