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
#include "lua/ScriptKey.h"
#include "support/Testing.h"

using Engine::Action;
using LuaFramework::LuaFileLoader;
using LuaFramework::LuaManager;
using testing::Contains;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::Not;

namespace {

/// Counts what reaches Lua; `Seen()` lists the counts in a line.
constexpr std::string_view CountingMain = R"(
    print("main")
    local seen = {update = 0, fixed = 0, late = 0, pause = 0, resume = 0, zoom = ""}
    function OnUpdate() seen.update = seen.update + 1 end
    function OnFixedUpdate() seen.fixed = seen.fixed + 1 end
    function OnLateUpdate() seen.late = seen.late + 1 end
    function OnPause() seen.pause = seen.pause + 1 end
    function OnResume() seen.resume = seen.resume + 1 end
    function OnZoom(zooming) seen.zoom = seen.zoom .. (zooming and "+" or "-") end
    function OnQuit() print("quit") end
    function ResetSeen() seen = {update = 0, fixed = 0, late = 0, pause = 0, resume = 0, zoom = ""} end
    function Seen()
        return string.format("update %d fixed %d late %d pause %d resume %d zoom %s",
            seen.update, seen.fixed, seen.late, seen.pause, seen.resume, seen.zoom)
    end
)";

/// The shell's content for the host: the application's key, and signed scripts in the script bundle.
class LuaHost : public testing::Test {
protected:
    LuaHost() {
        XFramework::Service::ScheduleService::Init();
        XFramework::Service::CoroutineService::Init();
        SetResources({});
    }

    /// Packaged resources beside the key; scripts among them are signed unless `signed_` is false.
    void SetResources(const std::map<std::string, std::string>& scripts, bool signed_ = true) {
        Engine::ContentFiles files{{"key_ras.pub.txt", key.PublicKeyText()}};
        for (const auto& [module, source] : scripts)
            files["Lua/" + module + ".lua"] = signed_ ? key.Sign(source) : source;
        Engine::Resources::Mount(std::move(files));
    }

    /// Writes the script bundle with these modules, signed, as a hot fix would download it.
    void SetBundle(const std::map<std::string, std::string>& scripts) {
        Engine::ContentFiles assets;
        for (const auto& [module, source] : scripts) {
            std::string asset = Engine::ToLower(module);
            std::ranges::replace(asset, '/', '_');
            assets[asset + ".lua.bytes"] = key.Sign(source);
        }
        Engine::WriteFile(XFramework::Platform::runtimeAssetBundlePath() + "luascripts",
                          Engine::AssetBundle::Build("luascripts", assets));
    }

    /// Makes the host and runs the main script of the bundle.
    void Boot(std::string_view main = CountingMain) {
        SetBundle({{"Basic/Main", std::string(main)}});
        LuaManager::Init();
        LuaManager::StartMain([this] { ++ready; });
        ASSERT_TRUE(Testing::StepUntil([] { return !LuaManager::instance()->Disposed(); }));
        // The frame that ran the main script may have reached some of its functions already.
        if (LuaManager::GetFunc<void()>("ResetSeen")) LuaManager::GetFunc<void()>("ResetSeen")();
    }

    /// What a Lua expression gives in the host's VM.
    template <class T>
    static T Lua(const std::string& expression) {
        LuaManager::Dotring("function Probe() return " + expression + " end");
        return LuaManager::GetFunc<T()>("Probe")();
    }

    static std::string Seen() { return LuaManager::GetFunc<std::string()>("Seen")(); }

    /// Has Lua ask for a hot fix, and steps frames until the new main script has bound its functions.
    static void HotFix() {
        LuaManager::Dotring("LuaFramework.LuaManager.instance:AfterHotFix()");
        ASSERT_TRUE(Testing::StepUntil([] { return LuaManager::instance()->Disposed(); }));
        ASSERT_TRUE(Testing::StepUntil([] { return !LuaManager::instance()->Disposed(); }));
    }

    Testing::ScriptKey key;
    int ready = 0;
};

TEST_F(LuaHost, TheMainScriptRunsSignedAndEveryEngineEventReachesItsFunction) {
    Boot();
    EXPECT_THAT(Testing::TakeLog(), Contains("main"));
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
    EXPECT_THAT(Testing::TakeLog(), Contains("quit"));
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
    EXPECT_THAT(Testing::TakeLog(), Not(Contains("quit")));
}

TEST_F(LuaHost, AReadyReportFromInsideTheMainScriptReachesTheCallback) {
    // With the skip flag the script bundle is "open" at once, and so the main script runs inside StartMain.
    SetResources({{"Basic/Main", "LuaFramework.LuaManager.instance:OnLuaInited()"}}, false);
    LuaManager::Init();
    LuaFileLoader::beZip = true;
    LuaManager::StartMain([this] { ++ready; });
    EXPECT_EQ(ready, 1);
}

TEST_F(LuaHost, AFailingMainScriptBindsNothingAndNeverReportsReady) {
    const struct {
        std::string name;
        std::map<std::string, std::string> bundle;
        std::string error;
    } cases[] = {
        {"an error", {{"Basic/Main", "function OnUpdate() end error('broken main')"}}, "broken main"},
        {"a missing module", {{"Basic/Main", "function OnUpdate() end require('Basic/Nowhere')"}}, "Basic/Nowhere"},
        {"no main", {}, "module 'Basic/Main' not found"},
    };
    for (const auto& [name, bundle, error] : cases) {
        SetBundle(bundle);
        LuaManager::Init();
        LuaManager::StartMain([this] { ++ready; });
        std::vector<std::string> errors;
        ASSERT_TRUE(Testing::StepUntil([&] { return !(errors = Testing::TakeErrors()).empty(); })) << name;
        EXPECT_TRUE(LuaManager::instance()->Disposed()) << name;
        EXPECT_THAT(errors, ElementsAre(HasSubstr(error))) << name;
        LuaManager::RemoveSearchBundle("luascripts");
    }
    EXPECT_EQ(ready, 0);
}

TEST_F(LuaHost, TheUpdateFlowRunsItsScriptThenTheActionAndBindsNothing) {
    SetBundle({{"Basic/UpdateFlow", "print('update flow')"}});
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
    Engine::Resources::Mount({{"key_ras.pub.txt", key.PublicKeyText()},
                              {"Lua/Signed.lua", key.Sign("signed = true")},
                              {"Lua/Plain.lua", std::string(200, ' ') + "plain = true"}});
    LuaManager::Init();
    LuaManager::Dotring("require('Signed') assert(type(require('cjson').encode) == 'function' and require('pb'))");
    EXPECT_TRUE(Lua<bool>("signed"));

    const struct {
        std::string module;
        std::string error;
    } refused[] = {{"Disk", "module 'Disk' not found"}, {"Plain", "Plain has invalid signature!"}};
    for (const auto& [module, error] : refused) {
        EXPECT_THAT([&] { LuaManager::Dotring("require('" + module + "')"); },
                    testing::ThrowsMessage<Engine::ScriptError>(HasSubstr(error)));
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
    Engine::Resources::Mount({{"Lua/Signed.lua", key.Sign("signed = true")}});
    LuaManager::Init();
    EXPECT_THAT(Testing::TakeErrors(), ElementsAre(HasSubstr("key_ras.pub")));
    EXPECT_THAT([&] { LuaManager::Dotring("require('Signed')"); },
                testing::ThrowsMessage<Engine::ScriptError>(HasSubstr("module 'Signed' not found")));
    LuaManager::Dotring("assert(require('cjson'))");
}

TEST_F(LuaHost, ThePeriodicTickCountsScaledTimeAndBackgroundingAlwaysTicks) {
    Boot();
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
    Boot();
    Testing::TakeLog();
    LuaManager::instance()->launchAniFinished = true;
    LuaManager::tickInterval = 4;
    LuaManager::Dotring(R"(
        function Old() print("old VM entered") end
        XFramework.Service.ScheduleService.Time(nil, 0.5, false, function() print("old timer") end)
        XFramework.Service.CoroutineService.WaitForSeconds(0.5, function() print("old wait") end)
    )");
    const Action old = LuaManager::GetFunc<void()>("Old");

    // The new scripts come with the hot fix.
    SetBundle({{"Basic/Main", std::string(CountingMain) + "print('new main')"}});
    LuaManager::Dotring("LuaFramework.LuaManager.instance:AfterHotFix()");
    EXPECT_THAT(Testing::TakeLog(), ElementsAre("HOTFIX trigger"));
    EXPECT_FALSE(LuaManager::instance()->Disposed());
    Testing::StepFrames(1, 0.02);
    EXPECT_THAT(Testing::TakeLog(), ElementsAre("HOTFIX begin"));
    EXPECT_TRUE(LuaManager::instance()->Disposed());
    EXPECT_FALSE(old);

    ASSERT_TRUE(Testing::StepUntil([] { return !LuaManager::instance()->Disposed(); }));
    Testing::StepFrames(60);
    old();
    EXPECT_THAT(Testing::TakeLog(), ElementsAre("main", "new main"));
    EXPECT_EQ(Lua<bool>("Old == nil"), true);
    // The timers start again from the first id.
    EXPECT_EQ(Lua<int64_t>("XFramework.Service.ScheduleService.Time(nil, 1, false, function() end)"), 1);

    LuaManager::instance()->OnLuaInited();
    EXPECT_EQ(ready, 0);
    EXPECT_TRUE(LuaManager::instance()->launchAniFinished);
    EXPECT_EQ(LuaManager::tickInterval, 4);
}

TEST_F(LuaHost, RequestsBeforeTheResetHasBegunMakeOneReset) {
    Boot();
    Testing::TakeLog();
    LuaManager::Dotring(R"(
        LuaFramework.LuaManager.instance:AfterHotFix()
        LuaFramework.LuaManager.instance:AfterHotFix()
    )");
    ASSERT_TRUE(Testing::StepUntil([] { return LuaManager::instance()->Disposed(); }));
    ASSERT_TRUE(Testing::StepUntil([] { return !LuaManager::instance()->Disposed(); }));
    Testing::StepFrames(10);
    EXPECT_THAT(Testing::TakeLog(), ElementsAre("HOTFIX trigger", "HOTFIX trigger", "HOTFIX begin", "main"));
}

TEST_F(LuaHost, TwoHundredHotFixesKeepMemoryFlatAndNeverEnterAnOldVm) {
    Boot("function OnUpdate() end function Old() print('old VM entered') end");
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
    EXPECT_THAT(Testing::TakeLog(), IsEmpty());
    LuaManager::GetFunc<void()>("Old")();
    EXPECT_THAT(Testing::TakeLog(), ElementsAre("old VM entered"));
}

TEST_F(LuaHost, ABundleThatOpensAfterAResetIsDroppedAndCallsNothing) {
    SetBundle({{"Basic/UpdateFlow", "print('update flow')"}});
    LuaManager::Init();
    bool called = false;
    LuaManager::UpdateFlow([&] { called = true; });
    LuaFileLoader::Instance().Dispose();
    Testing::StepFrames(10);
    EXPECT_FALSE(called);
    EXPECT_EQ(Engine::AssetBundle::FindOpen("luascripts"), nullptr);
    EXPECT_THAT(Testing::TakeLog(), IsEmpty());
}

}  // namespace
