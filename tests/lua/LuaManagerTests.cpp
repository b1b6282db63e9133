#include "lua/LuaManager.h"

#include <malloc.h>

#include <algorithm>
#include <filesystem>
#include <map>

#include "core/CoroutineService.h"
#include "core/Platform.h"
#include "core/ScheduleService.h"
#include "engine/assets/AssetBundle.h"
#include "engine/assets/Resources.h"
#include "engine/base/Application.h"
#include "engine/base/Files.h"
#include "engine/base/Strings.h"
#include "engine/base/Time.h"
#include "engine/world/Frame.h"
#include "lua/LuaFileLoader.h"
#include "lua/LuaHost.h"
#include "support/Testing.h"

using Engine::Action;
using LuaFramework::LuaFileLoader;
using LuaFramework::LuaManager;
using testing::Contains;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using Testing::LuaHost;
using testing::Not;

namespace {

/// Counts what reaches Lua; `Seen()` lists the counts in a line.
constexpr std::string_view CountingMain = R"(
    print("lua: main")
    local seen = {update = 0, fixed = 0, late = 0, pause = 0, resume = 0, zoom = ""}
    function OnUpdate() seen.update = seen.update + 1 end
    function OnFixedUpdate() seen.fixed = seen.fixed + 1 end
    function OnLateUpdate() seen.late = seen.late + 1 end
    function OnPause() seen.pause = seen.pause + 1 end
    function OnResume() seen.resume = seen.resume + 1 end
    function OnZoom(zooming) seen.zoom = seen.zoom .. (zooming and "+" or "-") end
    function OnQuit() print("lua: quit") end
    function ResetSeen() seen = {update = 0, fixed = 0, late = 0, pause = 0, resume = 0, zoom = ""} end
    function Seen()
        return string.format("update %d fixed %d late %d pause %d resume %d zoom %s",
            seen.update, seen.fixed, seen.late, seen.pause, seen.resume, seen.zoom)
    end
)";

static std::string Seen() { return LuaManager::GetFunc<std::string()>("Seen")(); }

TEST_F(LuaHost, TheMainScriptRunsSignedAndEveryEngineEventReachesItsFunction) {
    Boot(CountingMain);
    EXPECT_THAT(Testing::TakeLog(), Contains("lua: main"));
    EXPECT_EQ(ready, 0);

    Testing::StepFrames(3, 0.04);
    Engine::Frame::Pause(true);
    Engine::Frame::Pause(false);
    Engine::Frame::Focus(false);
    Engine::Frame::Focus(true);
    LuaManager::instance()->OnZoom(true);
    LuaManager::instance()->OnZoom(false);
    // Each frame of 0.04 s takes two fixed steps of 0.02 s.
    EXPECT_EQ(Seen(), "update 3 fixed 6 late 3 pause 2 resume 2 zoom +-");

    // Lua's ready report reaches the callback once.
    LuaManager::Dotring("LuaFramework.LuaManager.instance:OnLuaInited()");
    LuaManager::Dotring("LuaFramework.LuaManager.instance:OnLuaInited()");
    EXPECT_EQ(ready, 1);

    Engine::Frame::Quit();
    EXPECT_THAT(Testing::TakeLog(), Contains("lua: quit"));
}

TEST_F(LuaHost, AMissingGlobalLeavesItsBindingEmptyAndTheOthersWork) {
    std::string main(CountingMain);
    main += "OnLateUpdate = nil";
    Boot(main);
    Testing::StepFrames(2);
    Engine::Frame::Pause(true);
    EXPECT_THAT(Seen(), testing::StartsWith("update 2 fixed"));
    EXPECT_THAT(Seen(), HasSubstr("late 0 pause 1"));
}

TEST_F(LuaHost, AGlobalIsFoundByItsWholeNameAndAPathThroughItsTables) {
    Boot("function OnUpdate() end");
    LuaManager::Dotring(R"(
        _G["UI.Open"] = function() return "global" end
        UI = {Open = function() return "path" end}
    )");
    EXPECT_EQ(LuaManager::GetFunc<std::string()>("UI.Open")(), "global");
    EXPECT_EQ(LuaManager::GetFuncInPath<std::string()>("UI.Open")(), "path");
    EXPECT_FALSE(LuaManager::GetFunc<void()>("UI"));
    EXPECT_FALSE(LuaManager::GetFunc<void()>("Nowhere"));
}

TEST_F(LuaHost, BeforeTheMainScriptNoEventReachesLua) {
    LuaManager::Init();
    LuaManager::Dotring(std::string(CountingMain));
    EXPECT_TRUE(LuaManager::instance()->Disposed());
    Testing::StepFrames(2);
    Engine::Frame::Pause(true);
    Engine::Frame::Focus(true);
    LuaManager::instance()->OnZoom(true);
    EXPECT_EQ(Seen(), "update 0 fixed 0 late 0 pause 0 resume 0 zoom ");
    Engine::Frame::Quit();
    EXPECT_THAT(Testing::TakeLog(), Not(Contains("lua: quit")));
}

TEST_F(LuaHost, AReadyReportFromInsideTheMainScriptReachesTheCallback) {
    // With the skip flag the script bundle is "open" at once, and so the main script runs inside StartMain.
    MountResources({{"Lua/Basic/Main.lua", "LuaFramework.LuaManager.instance:OnLuaInited()"}});
    LuaManager::Init();
    LuaFileLoader::beZip = true;
    LuaManager::StartMain([this] { ++ready; });
    EXPECT_EQ(ready, 1);
}

struct FailingStart {
    Testing::ShellContent::Scripts bundle;
    bool withTable;
    std::string error;
};

class LuaHostFailingStart : public LuaHost, public testing::WithParamInterface<FailingStart> {};

TEST_P(LuaHostFailingStart, BindsNothingAndNeverReportsReady) {
    content.Package(content.Signed(GetParam().bundle), {}, GetParam().withTable);
    Testing::ShellContent::Start();
    LuaManager::Init();
    LuaManager::StartMain([this] { ++ready; });
    std::vector<std::string> errors;
    EXPECT_TRUE(Testing::StepUntil([&] {
        for (std::string& error : Testing::TakeErrors()) errors.push_back(std::move(error));
        return !errors.empty() && errors.back().find(GetParam().error) != std::string::npos;
    })) << testing::PrintToString(errors);
    Testing::StepFrames(5);
    EXPECT_TRUE(LuaManager::instance()->Disposed());
    EXPECT_EQ(ready, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Starts, LuaHostFailingStart,
    testing::Values(FailingStart{{{"Basic/Main", "function OnUpdate() end error('broken main')"}}, true, "broken main"},
                    FailingStart{{{"Basic/Main", "function OnUpdate() end require('Basic/Nowhere')"}},
                                 true,
                                 "module 'Basic/Nowhere' not found"},
                    FailingStart{{}, true, "module 'Basic/Main' not found"},
                    FailingStart{{{"Basic/Main", "function OnUpdate() end"}}, false, "Can't found bundle luascripts"}));

TEST_F(LuaHost, TheUpdateFlowRunsItsScriptThenTheActionAndBindsNothing) {
    content.Package(content.Signed({{"Basic/UpdateFlow", "print('update flow')"}}));
    Testing::ShellContent::Start();
    LuaManager::Init();
    bool called = false;
    LuaManager::UpdateFlow([&] {
        called = true;
        EXPECT_THAT(Testing::TakeLog(), Contains("update flow"));
    });
    ASSERT_TRUE(Testing::StepUntil([&] { return called; }));
    EXPECT_TRUE(LuaManager::instance()->Disposed());
}

TEST_F(LuaHost, RequireReachesTheBuiltInsAndSignedScriptsAndNothingOnTheDisk) {
    // Plain files where a VM's own searchers, or the loader's search path, would look.
    std::filesystem::current_path(Testing::ScratchFolder());
    Engine::Application::dataPath = Testing::ScratchFolder();
    for (const std::string& path : {std::string("Disk.lua"), LuaFileLoader::luaDir() + "/Disk.lua"}) {
        Engine::CreateFolderOf(path);
        Engine::WriteFile(path, "disk = true");
    }
    MountResources({{"Lua/Signed.lua", content.key.Sign("signed = true")},
                    {"Lua/Plain.lua", std::string(200, ' ') + "plain = true"}});
    LuaManager::Init();
    LuaManager::Dotring("require('Signed') assert(type(require('cjson').encode) == 'function' and require('pb'))");
    EXPECT_TRUE(Lua<bool>("signed"));

    const struct {
        std::string module;
        std::string error;
    } refused[] = {{"Disk", "module 'Disk' not found"}, {"Plain", "Plain has invalid signature!"}};
    for (const auto& each : refused) {
        EXPECT_THAT([&] { LuaManager::Dotring("require('" + each.module + "')"); },
                    testing::ThrowsMessage<Engine::ScriptError>(HasSubstr(each.error)));
    }

    // Neither Lua nor the content can turn the check off: the flag is not Lua's, and a second start changes nothing.
    LuaManager::Dotring(R"(
        assert(LuaFramework.LuaFileLoader == nil)
        pcall(function() XFramework.Platform.SimulateAssetBundleInEditor = true end)
        LuaFramework.LuaManager.Init()
    )");
    EXPECT_FALSE(LuaFileLoader::beZip);
    EXPECT_THAT([&] { LuaManager::Dotring("require('Plain')"); },
                testing::ThrowsMessage<Engine::ScriptError>(HasSubstr("Plain has invalid signature!")));
    EXPECT_FALSE(Lua<bool>("disk == true or plain == true"));
}

TEST_F(LuaHost, WithoutTheKeyTheVmLoadsNoScript) {
    Engine::Resources::Mount({{"Lua/Signed.lua", content.key.Sign("signed = true")}});
    LuaManager::Init();
    EXPECT_THAT(Testing::TakeErrors(), ElementsAre(HasSubstr("key_ras.pub")));
    EXPECT_THAT([&] { LuaManager::Dotring("require('Signed')"); },
                testing::ThrowsMessage<Engine::ScriptError>(HasSubstr("module 'Signed' not found")));
    LuaManager::Dotring("assert(require('cjson'))");
}

TEST_F(LuaHost, ThePeriodicTickCountsScaledTimeAndBackgroundingAlwaysTicks) {
    Boot(CountingMain);
    // A tick lets the collector finish what the scripts dropped, and so runs this finalizer.
    const auto dropGarbage = [] {
        LuaManager::Dotring("collected = false; setmetatable({}, {__gc = function() collected = true end})");
    };
    const auto collected = [] { return Lua<bool>("collected"); };

    LuaManager::tickInterval = 1;
    dropGarbage();
    Testing::StepFrames(9, 0.1);
    EXPECT_FALSE(collected());
    Testing::StepFrames(2, 0.1);
    EXPECT_TRUE(collected());

    Engine::Time::SetTimeScale(0);
    dropGarbage();
    Testing::StepFrames(30, 0.1);
    EXPECT_FALSE(collected());
    Engine::Time::SetTimeScale(1);

    LuaManager::tickInterval = 0;
    Testing::StepFrames(30, 0.1);
    EXPECT_FALSE(collected());
    Engine::Frame::Focus(false);
    EXPECT_TRUE(collected());
    dropGarbage();
    Engine::Frame::Pause(true);
    EXPECT_TRUE(collected());
}

TEST_F(LuaHost, AHotFixDropsTheOldScriptsTimersAndRoutinesAndRunsTheNewMain) {
    Boot(CountingMain);
    Testing::TakeLog();
    LuaManager::instance()->launchAniFinished = true;
    LuaManager::tickInterval = 4;
    LuaManager::Dotring(R"(
        function Old() print("lua: old VM entered") end
        XFramework.Service.ScheduleService.Time(nil, 0.5, false, function() print("lua: old timer") end)
        XFramework.Service.CoroutineService.WaitForSeconds(0.5, function() print("lua: old wait") end)
    )");
    const Action old = LuaManager::GetFunc<void()>("Old");

    // The new scripts come with the hot fix.
    Testing::ShellContent::Download(Engine::AssetBundle::Build(
        "luascripts", content.Signed({{"Basic/Main", std::string(CountingMain) + "print('lua: new main')"}})));
    LuaManager::Dotring("LuaFramework.LuaManager.instance:AfterHotFix()");
    EXPECT_THAT(HostLines(), ElementsAre("HOTFIX trigger"));
    EXPECT_FALSE(LuaManager::instance()->Disposed());
    Testing::StepFrames(1, 0.02);
    EXPECT_THAT(HostLines(), ElementsAre("HOTFIX begin"));
    EXPECT_TRUE(LuaManager::instance()->Disposed());
    EXPECT_FALSE(old);

    ASSERT_TRUE(Testing::StepUntil([] { return !LuaManager::instance()->Disposed(); }));
    Testing::StepFrames(60);
    old();
    EXPECT_THAT(HostLines(), ElementsAre("lua: main", "lua: new main"));
    EXPECT_EQ(Lua<bool>("Old == nil"), true);
    // The timers start again from the first id.
    EXPECT_EQ(Lua<int64_t>("XFramework.Service.ScheduleService.Time(nil, 1, false, function() end)"), 1);

    LuaManager::instance()->OnLuaInited();
    EXPECT_EQ(ready, 0);
    EXPECT_TRUE(LuaManager::instance()->launchAniFinished);
    EXPECT_EQ(LuaManager::tickInterval, 4);
}

TEST_F(LuaHost, RequestsBeforeTheResetHasBegunMakeOneReset) {
    Boot(CountingMain);
    Testing::TakeLog();
    LuaManager::Dotring(R"(
        LuaFramework.LuaManager.instance:AfterHotFix()
        LuaFramework.LuaManager.instance:AfterHotFix()
    )");
    ASSERT_TRUE(Testing::StepUntil([] { return LuaManager::instance()->Disposed(); }));
    ASSERT_TRUE(Testing::StepUntil([] { return !LuaManager::instance()->Disposed(); }));
    Testing::StepFrames(10);
    EXPECT_THAT(HostLines(), ElementsAre("HOTFIX trigger", "HOTFIX trigger", "HOTFIX begin", "lua: main"));
}

TEST_F(LuaHost, TwoHundredHotFixesKeepMemoryFlatAndNeverEnterAnOldVm) {
    Boot("function OnUpdate() end function Old() print('lua: old VM entered') end");
    // Functions of the first VMs, held on the host's side through all the resets that follow.
    std::vector<Action> old;
    size_t objects = 0;
    size_t heap = 0;
    for (int reset = 1; reset <= 200; ++reset) {
        if (reset <= 10) old.push_back(LuaManager::GetFunc<void()>("Old"));
        HotFix();
        Testing::TakeLog();
        if (reset == 20) {
            objects = Engine::Object::Population();
            heap = mallinfo2().uordblks;
        }
    }
    // The test program runs with the allocator's per-thread caches off, so that the count is of live blocks alone.
    EXPECT_LE(Engine::Object::Population(), objects);
    EXPECT_LT(mallinfo2().uordblks, heap + 16 * 1024);

    for (const Action& function : old) function();
    EXPECT_THAT(HostLines(), IsEmpty());
    LuaManager::GetFunc<void()>("Old")();
    EXPECT_THAT(HostLines(), ElementsAre("lua: old VM entered"));
}

TEST_F(LuaHost, ABundleThatOpensAfterAResetIsDroppedAndCallsNothing) {
    content.Package(content.Signed({{"Basic/UpdateFlow", "print('update flow')"}}));
    Testing::ShellContent::Start();
    LuaManager::Init();
    bool called = false;
    LuaManager::UpdateFlow([&] { called = true; });
    LuaFileLoader::Instance().Dispose();
    int frames = 0;
    (void)Testing::StepUntil([&] { return ++frames > 100; });
    EXPECT_FALSE(called);
    EXPECT_EQ(Engine::AssetBundle::FindOpen("luascripts"), nullptr);
    // Its continuation would have run the update flow on a loader that has no script bundle.
    EXPECT_THAT(Testing::TakeErrors(), IsEmpty());
}

}  // namespace
