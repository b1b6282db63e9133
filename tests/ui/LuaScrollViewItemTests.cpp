/*
 * Checks how a scroll list's item passes its operations on to a Lua module, and in which order.
 * The module's functions append lines to a shared log, and Heard returns the log and empties it,
 * so each comparison covers only what happened since the last one. The steps build on each other:
 * rows bound early are later selected, hidden and reused.
 */
#include "ScrollListSupport.h"
#include "lua/LuaManager.h"
#include "support/Testing.h"
#include "ui/LuaScrollViewItem.h"

using LuaFramework::LuaManager;
using LuaFramework::LuaScrollViewItem;

namespace {

// SetActive also logs the dataIndex read back from the component at that moment. That shows the
// base has already run: a hidden item reports -1, a shown one its row.
constexpr std::string_view RowsModule = R"(
    heard, objects = {}, {}
    local function hear(line) heard[#heard + 1] = line end
    function Heard() local lines = table.concat(heard, "; ") heard = {} return lines end
    local function bound(item) return objects[item]:GetComponent(LuaFramework.LuaScrollViewItem).dataIndex end
    Lists = {Rows = {}}
    function Lists.Rows.Init(item, go, kind) objects[item] = go hear("init " .. item .. " " .. kind) end
    function Lists.Rows.UpdateItem(item, data, kind) hear("update " .. item .. " " .. data) end
    function Lists.Rows.SetActive(item, active, kind) hear("active " .. item .. " " .. tostring(active) .. " " .. bound(item)) end
)";

std::string Heard() { return LuaManager::GetFunc<std::string()>("Heard")(); }

TEST(LuaScrollViewItem, TellsItsModuleOfEachOperationAfterTheBaseHasRun) {
    LuaManager::Init();
    // This host has no script key; only strings run here.
    Testing::TakeErrors();
    LuaManager::Dotring(std::string(RowsModule));
    Testing::ScrollFixture<XFramework::UI::ScrollView, LuaScrollViewItem> fixture(
        [](XFramework::UI::ScrollView& view) { view.m_dataCount = 2; });
    LuaScrollViewItem& row = *fixture.item.GetComponent<LuaScrollViewItem>();
    // moduleName is a dotted path to a global table, and moduleType arrives in the module's
    // functions as kind.
    row.moduleName = "Lists.Rows";
    row.moduleType = "row";
    Testing::StepFrames();
    // Four items serve two rows. Items 0 and 1 are initialised, hidden, updated and then shown;
    // items 2 and 3 have no row and stay hidden without an update.
    EXPECT_EQ(Heard(),
              "init 0 row; active 0 false -1; update 0 0; active 0 true 0; init 1 row; active 1 false -1; update 1 1; "
              "active 1 true 1; init 2 row; active 2 false -1; init 3 row; active 3 false -1");
    Testing::StepFrames(3);
    EXPECT_EQ(Heard(), "");

    // A function that the module defines late is still found.
    LuaManager::Dotring(
        R"(function Lists.Rows.Select(item, data, kind) heard[#heard + 1] = "select " .. item .. " " .. data end)");
    fixture.list->SetLocation(1);
    Testing::StepFrames();
    EXPECT_EQ(Heard(), "select 1 1");

    fixture.list->SetDataCount(1);
    Testing::StepFrames();
    EXPECT_EQ(Heard(), "active 1 false -1");
    // Dropping to zero rows hides the last item at once, with no frame in between.
    fixture.list->SetDataCount(0);
    EXPECT_EQ(Heard(), "active 0 false -1");
    // The items are reused, so the log holds updates but no second init.
    fixture.list->SetDataCount(2);
    Testing::StepFrames();
    EXPECT_EQ(Heard(), "update 0 0; active 0 true 0; update 1 1; active 1 true 1");
    Engine::Destroy(fixture.root);
    Testing::StepFrames();
}

}  // namespace
