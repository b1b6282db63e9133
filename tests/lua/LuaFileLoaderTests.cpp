/*
 * Checks where the loader finds a script: in an added bundle first, then among the packaged
 * resources, and by FindFile along the search paths. The fixture packages the same modules in both
 * places with different texts, so the text that ReadFile returns tells which source answered.
 * Adding a bundle ends in a callback that may take frames to come, which AddBundle waits for. The
 * last test uses search paths alone.
 */
#include "lua/LuaFileLoader.h"

#include <filesystem>

#include "content/AssetService.h"
#include "core/CoroutineService.h"
#include "core/Platform.h"
#include "engine/assets/AssetBundle.h"
#include "engine/assets/Resources.h"
#include "engine/assets/TextAsset.h"
#include "engine/base/Files.h"
#include "lua/ShellContent.h"
#include "support/Testing.h"

using Engine::AssetBundle;
using Engine::TextAsset;
using LuaFramework::LuaFileLoader;
using testing::ElementsAre;
using testing::IsEmpty;

namespace {

/// A loader with a script bundle in the downloaded-bundle folder and scripts among the packaged resources.
class ScriptFiles : public testing::Test {
protected:
    // The first list goes into the script bundle and the second among the resources. "Only/Here"
    // is in the second alone, to show the fallback while the bundle is open.
    ScriptFiles() {
        XFramework::Service::CoroutineService::Init();
        content.Package(
            {{"basic_main.lua.bytes", "bundle main"}, {"ui_panel.lua.bytes", "bundle panel"}, {"other.txt", "other"}},
            {{"Lua/Basic/Main.lua", "resource main"},
             {"Lua/ui/panel.lua", "resource panel"},
             {"Lua/Only/Here.lua", "resource only"}});
        Testing::ShellContent::Start();
    }

    /// Adds the bundle and steps frames until it calls back.
    static bool AddBundle(const std::string& name) {
        bool called = false;
        LuaFileLoader::Instance().AddSearchBundle(name, [&] { called = true; });
        return Testing::StepUntil([&] { return called; });
    }

    // Loads an asset that no test reads through the loader, so its reference shows whether the
    // bundle is still loaded. Null when the bundle is not open.
    static Engine::Ref<TextAsset> OtherAsset() {
        AssetBundle* bundle = AssetBundle::FindOpen("luascripts");
        return bundle ? bundle->LoadAsset<TextAsset>("other") : nullptr;
    }

    Testing::ShellContent content;
    LuaFileLoader& loader = LuaFileLoader::Instance();
};

TEST_F(ScriptFiles, AModuleComesFromTheScriptBundleElseFromThePackagedResources) {
    EXPECT_EQ(loader.ReadFile("Basic/Main"), "resource main");
    ASSERT_TRUE(AddBundle("luascripts"));

    // In the bundle a module goes by its lower-case name, with '_' for '/' and ".lua" added if
    // missing: "Basic/Main" and "BASIC/MAIN.LUA" both reach basic_main.lua. Among the resources
    // "Only/Here" is read from Lua/Only/Here.lua.
    const struct {
        std::string module;
        std::optional<std::string> bytes;
    } cases[] = {
        {"Basic/Main", "bundle main"},  {"BASIC/MAIN.LUA", "bundle main"},  {"ui/panel.lua", "bundle panel"},
        {"Only/Here", "resource only"}, {"Only/Here.lua", "resource only"}, {"Missing", std::nullopt},
    };
    for (const auto& [module, bytes] : cases) EXPECT_EQ(loader.ReadFile(module), bytes) << module;

    // The text is let go of as soon as its bytes are taken.
    const Engine::Ref<TextAsset> held = AssetBundle::FindOpen("luascripts")->LoadAsset<TextAsset>("ui_panel.lua");
    const Engine::Ref<TextAsset> resource = Engine::Resources::Load<TextAsset>("Lua/Only/Here.lua");
    loader.ReadFile("ui/panel");
    loader.ReadFile("Only/Here");
    // A Ref tests false once its object is unloaded, even while the Ref itself is held.
    EXPECT_FALSE(held);
    EXPECT_FALSE(resource);
    EXPECT_TRUE(OtherAsset());
}

// The update flow and then the main start each ask for the script bundle, which the engine opens only once.
TEST_F(ScriptFiles, AskedForAgainTheScriptBundleCallsBackAndStaysInUse) {
    ASSERT_TRUE(AddBundle("luascripts"));
    const AssetBundle* first = AssetBundle::FindOpen("luascripts");
    ASSERT_TRUE(AddBundle("luascripts"));
    EXPECT_EQ(AssetBundle::FindOpen("luascripts"), first);
    EXPECT_EQ(loader.ReadFile("Basic/Main"), "bundle main");
}

TEST_F(ScriptFiles, ABundleMissingFromTheContentNeverCallsBackAndADamagedOneIsAnEmptyEntry) {
    bool called = false;
    // A bundle file outside the two folders, named by a path from the downloaded-bundle folder.
    const std::string outside = Testing::ScratchFolder() + "/outside";
    // A well-formed bundle, so it is its place and not its bytes that keeps it from being found.
    Engine::WriteFile(outside, AssetBundle::Build("outside", {}));
    const std::string climbing = std::filesystem::relative(outside, XFramework::Platform::runtimeAssetBundlePath());
    for (const std::string& name : {std::string("nowhere"), climbing}) {
        loader.AddSearchBundle(name, [&] { called = true; });
        Testing::StepFrames(5);
        EXPECT_FALSE(called);
        EXPECT_THAT(Testing::TakeErrors(), ElementsAre("Can't found bundle " + name));
    }

    // A downloaded file of the script bundle wins over the packaged one, even when it is damaged.
    Testing::ShellContent::Download("not a bundle");
    bool reread = false;
    // The download counts once the service has read its content again, which the flag reports.
    XFramework::Service::AssetService::instance()->AfterHotFix([&] { reread = true; });
    ASSERT_TRUE(Testing::StepUntil([&] { return reread; }));
    // The callback comes even for the damaged file, so a caller waiting for it can go on; no
    // bundle is open, and the read falls back to the resources.
    EXPECT_TRUE(AddBundle("luascripts"));
    EXPECT_EQ(loader.ReadFile("Basic/Main"), "resource main");
    EXPECT_EQ(AssetBundle::FindOpen("luascripts"), nullptr);
}

TEST_F(ScriptFiles, RemovingABundleOrDisposingTheLoaderUnloadsTheBundlesWithTheirObjects) {
    ASSERT_TRUE(AddBundle("luascripts"));
    Engine::Ref<TextAsset> other = OtherAsset();
    // An unknown name leaves the other bundles and their objects alone.
    loader.RemoveSearchBundle("nothing");
    EXPECT_TRUE(other);
    loader.RemoveSearchBundle("luascripts");
    EXPECT_FALSE(other);
    EXPECT_EQ(AssetBundle::FindOpen("luascripts"), nullptr);
    EXPECT_EQ(loader.ReadFile("Basic/Main"), "resource main");

    LuaFileLoader::Init();
    ASSERT_TRUE(AddBundle("luascripts"));
    other = OtherAsset();
    const Engine::Ref<LuaFileLoader> disposed(&loader);
    loader.Dispose();
    EXPECT_FALSE(other);
    EXPECT_EQ(AssetBundle::FindOpen("luascripts"), nullptr);

    // The next loader starts empty, without the player's search path.
    LuaFileLoader& next = LuaFileLoader::Instance();
    EXPECT_NE(&next, disposed.Get());
    EXPECT_EQ(next.ReadFile("Basic/Main"), "resource main");
    EXPECT_EQ(next.FindFileError("x"),
              "\n\tno file './Resources/x.lua'\n\tno file '" + LuaFileLoader::luaResDir() + "/x.lua'");
}

TEST_F(ScriptFiles, WithTheSkipFlagNoBundleIsOpenedAndThereIsNoSearchPath) {
    // Set before Init and AddSearchBundle, so that it governs both: no search path is added, and
    // the callback runs inside the call, before any frame.
    LuaFileLoader::beZip = true;
    LuaFileLoader::Init();
    bool called = false;
    loader.AddSearchBundle("luascripts", [&] { called = true; });
    EXPECT_TRUE(called);
    Testing::StepFrames(30);
    EXPECT_EQ(AssetBundle::FindOpen("luascripts"), nullptr);
    EXPECT_EQ(loader.ReadFile("Basic/Main"), "resource main");
    EXPECT_FALSE(loader.RemoveSearchPath(LuaFileLoader::luaDir()));
}

TEST(ScriptSearchPaths, AreListedOnceAndFindTheFirstExistingFile) {
    LuaFileLoader& loader = LuaFileLoader::Instance();
    const std::string a = Testing::ScratchFolder() + "/a/?.lua";
    const std::string b = Testing::ScratchFolder() + "/b/?.lua";
    EXPECT_TRUE(loader.AddSearchPath(a, false));
    // True puts the path in front, so b is searched before a, as the order in the last message
    // shows.
    EXPECT_TRUE(loader.AddSearchPath(b, true));
    // Already listed, so it is refused even though another position is asked for.
    EXPECT_FALSE(loader.AddSearchPath(a, true));
    Engine::CreateFolder(Testing::ScratchFolder() + "/a/Basic");
    Engine::WriteFile(Testing::ScratchFolder() + "/a/Basic/Main.lua", "");

    // The ending is not doubled when '?' is replaced: "Basic/Main.lua" gives Basic/Main.lua under
    // each path. b comes first but lacks the file, and a has it; the file is empty, since existing
    // is enough.
    EXPECT_EQ(loader.FindFile("Basic/Main.lua"), Testing::ScratchFolder() + "/a/Basic/Main.lua");
    EXPECT_EQ(loader.FindFile("Basic/Other"), std::nullopt);
    EXPECT_EQ(loader.FindFile(""), "");
    // A rooted name skips the search paths, gets ".lua" if it lacks it, and is returned though no
    // such file was made.
    EXPECT_EQ(loader.FindFile("/rooted/x"), "/rooted/x.lua");
    EXPECT_EQ(loader.FindFile("/rooted/x.lua"), "/rooted/x.lua");
    EXPECT_EQ(loader.FindFileError("/rooted/x"), "/rooted/x");
    EXPECT_EQ(loader.FindFileError("m.lua"),
              "\n\tno file '" + Testing::ScratchFolder() + "/b/m.lua'\n\tno file '" + Testing::ScratchFolder() +
                  "/a/m.lua'\n\tno file './Resources/m.lua'\n\tno file '" + LuaFileLoader::luaResDir() + "/m.lua'");

    EXPECT_TRUE(loader.RemoveSearchPath(b));
    EXPECT_FALSE(loader.RemoveSearchPath(b));
    EXPECT_THAT(Testing::TakeLog(), IsEmpty());
}

}  // namespace
