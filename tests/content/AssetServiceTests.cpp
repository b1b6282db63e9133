/*
 * Runs the asset service against small bundles, mostly through Lua scripts, and checks when
 * callbacks come and what happens to the bundles behind them. Each fixture builds its content,
 * packages it and starts the service; the scripts then load through M and move frames on with step
 * and waitfor. Bundle states are read straight from the static maps of AssetBundleManager, which
 * Lua sees through the function state. Many checks stand directly after a call with no frame
 * between, because a cached object is handed over before the call returns and a fresh load is not.
 */
#include <filesystem>

#include "ContentFixture.h"
#include "content/AssetBundleManager.h"
#include "content/AssetService.h"
#include "engine/assets/AssetBundle.h"
#include "engine/assets/Sprite.h"
#include "engine/assets/TextAsset.h"
#include "engine/assets/Texture.h"
#include "engine/base/Files.h"

using namespace Engine;
using AssetBundles::AssetBundleManager;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using XFramework::Service::AssetService;

namespace {

/// The reference count of an open bundle, "delayed" in the delayed-unload list, "closed" otherwise.
std::string StateOf(const std::string& bundle) {
    // The maps are asked in a fixed order, so a name found in more than one is reported by the
    // first. A bundle still being opened gives "pending", and a name that no map knows gives
    // "closed", even if there is no such bundle.
    if (const auto open = AssetBundleManager::m_LoadedAssetBundles.find(bundle);
        open != AssetBundleManager::m_LoadedAssetBundles.end())
        return fmt::format("open {}", open->second.m_ReferencedCount);
    if (AssetBundleManager::m_UnLoadedAssetBundles.contains(bundle)) return "delayed";
    if (AssetBundleManager::m_DownloadingWWWs.contains(bundle)) return "pending";
    return "closed";
}

// Content in which "ui" depends on "base", so that a load from "ui" also counts on "base".
class Assets : public Testing::ContentTest {
protected:
    Assets() {
        // Town.json is a scene, not a text: loading all assets of "ui" gives two objects, and the
        // scene test finds its root "Street".
        Bundle("ui",
               {{"Help.txt", "old help"}, {"Other.txt", "other"}, {"Town.json", R"({"roots": [{"name": "Street"}]})"}},
               {"base"});
        Bundle("base", {{"Common.txt", "common"}});
        Package();
        Start();
        Set("state", Delegate<std::string(std::string)>(&StateOf));
    }
};

TEST_F(Assets, ALoadIsCachedUnderLowerCaseNamesAndAHitAnswersAtOnceWithoutABundleReference) {
    // Two loads before the bundle is open share one opening but count twice, hence "open 2" on
    // both bundles. Then the times matter: 45 steps of 0.01 s make 0.45 s, just short of the half
    // second, and 10 more make 0.55 s, past it. The 100 steps of 0.1 s outlast the ten seconds in
    // the delayed list. The last load still answers at once, since the cache doesn't need the
    // bundle to be open.
    Run(R"(
        local got = {}
        M:LoadAsset("UI", "Help", function(o) got[#got + 1] = o.text end, true)
        M:LoadAsset("ui", "help", function(o) got[#got + 1] = o.text end, false)
        same(got, {})
        same(state("ui"), "pending")
        waitfor(function() return #got == 2 end)
        same(got, {"old help", "old help"})
        same(state("ui"), "open 2")
        same(state("base"), "open 2")

        -- From the cache: at once, whatever the case, and with no reference taken.
        local hit
        M:LoadAsset("Ui", "HELP", function(o) hit = o.text end, true)
        same(hit, "old help")
        same(state("ui"), "open 2")
        -- Empty names do nothing.
        M:LoadAsset("", "help", function() hit = "empty" end, true)
        M:LoadAsset("ui", nil, function() hit = "absent" end, true)
        same(hit, "old help")

        -- Each load gives its references back half a second after it had its asset.
        step(45, 0.01)
        same(state("ui"), "open 2")
        step(10, 0.01)
        same(state("ui"), "delayed")
        same(state("base"), "delayed")
        step(100, 0.1)
        same({state("ui"), state("base")}, {"closed", "closed"})
        -- The bundle closed keeping the cached object.
        M:LoadAsset("ui", "help", function(o) hit = o.text .. " again" end, true)
        same(hit, "old help again")
    )");
}

TEST_F(Assets, AFailedLoadCallsNothingAndACallbackThatFailsStillGivesItsReferencesBack) {
    // Three ways to go wrong: an asset that is not there, a text asked for as a sprite, and a
    // callback that raises an error. All three loads must still release "ui", or it would stay
    // "open" after the 60 frames instead of "delayed".
    Run(R"(
        local called = false
        M:LoadAsset("ui", "Missing", function() called = true end, true)
        M:LoadSpriteAsset("ui", "Help", function() called = true end, true, false)
        M:LoadAsset("ui", "Other", function() error("the callback fails") end, true)
        waitfor(function() return state("ui") ~= "pending" and state("base") ~= "pending" end)
        step(60)
        same(called, false)
        same(state("ui"), "delayed")
    )");
    // The service logs names in lower case, whatever the script wrote. Lua's error adds the
    // position to its message, so only part of that one is matched.
    EXPECT_THAT(Testing::TakeErrors(),
                testing::UnorderedElementsAre("assetbundle load failed:bundle[ui]  asset[missing]",
                                              "assetbundle load failed:bundle[ui]  asset[help]|| isLanguage=>False",
                                              HasSubstr("the callback fails")));
}

TEST_F(Assets, ADeferredUnloadKeepsWhatWasLoadedAndAnImmediateOneDestroysIt) {
    // The second argument of UnloadAssetBundle chooses between the delayed list (true) and closing
    // at once (false). Closing at once destroys only what came from the present opening: "other"
    // dies, while "help", loaded from an earlier opening that closed after its delay, lives on.
    // The dependency "base" goes to the delayed list in both cases.
    Run(R"(
        local help, other
        M:LoadAsset("ui", "help", function(o) help = o end, true)
        waitfor(function() return help ~= nil end)
        M:UnloadAssetBundle("ui", true)
        same({state("ui"), state("base")}, {"delayed", "delayed"})
        -- The load's own release, half a second later, finds nothing left to give back.
        step(60)
        same({state("ui"), state("base")}, {"delayed", "delayed"})
        step(560)
        same({state("ui"), state("base")}, {"closed", "closed"})
        same(help.text, "old help")

        M:LoadAsset("ui", "other", function(o) other = o end, true)
        waitfor(function() return other ~= nil end)
        M:UnloadAssetBundle("ui", false)
        same({state("ui"), state("base")}, {"closed", "delayed"})
        same({Engine.IsAlive(other), Engine.IsAlive(help)}, {false, true})
    )");
}

TEST_F(Assets, TypedLoadsFromCppGiveTheirTypeAndNothingOfAnother) {
    // The callbacks write to locals by reference, so the frames that run them must be stepped
    // before the test returns.
    AssetService& service = *AssetService::instance();
    std::string text;
    std::vector<std::string> all;
    bool wrong = false;
    service.LoadTAsset<TextAsset>(
        "ui", "Help", [&](TextAsset* asset) { text = asset->text(); }, true);
    service.LoadTAllAssets<TextAsset>(
        "ui",
        [&](std::vector<Ref<TextAsset>> assets) {
            for (const auto& a : assets) all.push_back(a->text());
        },
        true);
    // Waits for both results, since nothing here fixes which load ends first.
    ASSERT_TRUE(Testing::StepUntil([&] { return !text.empty() && !all.empty(); }));
    EXPECT_EQ(text, "old help");
    EXPECT_THAT(all, testing::UnorderedElementsAre("old help", "other"));
    // The cached text is no sprite.
    service.LoadTAsset<Sprite>(
        "ui", "help", [&](Sprite*) { wrong = true; }, true);
    // Checked twice: directly, because a cache hit would call back inside the call, and after two
    // frames, in case the callback came late.
    EXPECT_FALSE(wrong);
    Testing::StepFrames(2);
    EXPECT_FALSE(wrong);
    EXPECT_THAT(Testing::TakeLog(LogType::Log), testing::Contains("LoadAllAssets load ok:bundle[ui]"));
}

TEST_F(Assets, ACachedObjectThatHasBeenDestroyedIsLoadedAgain) {
    // The immediate unload destroys the object while the cache has already seen it. The next load
    // must not hand over the dead object: "again" is still nil right after the call and is filled
    // only once the bundle has been opened anew.
    Run(R"(
        local got
        M:LoadAsset("ui", "help", function(o) got = o end, true)
        waitfor(function() return got ~= nil end)
        M:UnloadAssetBundle("ui", false)
        same(Engine.IsAlive(got), false)
        local again
        M:LoadAsset("ui", "help", function(o) again = o.text end, true)
        same(again, nil)
        waitfor(function() return again ~= nil end)
        same(again, "old help")
    )");
}

TEST_F(Assets, AllAssetsAndScenesComeOutOfTheirBundlesAndCallBackAlsoWhenTheBundleFails) {
    WriteFile(DownloadedFolder() + "broken", "not a bundle");
    // Ties the bundle name to the file of the same name written above, so that the load gets as
    // far as opening the file and fails there.
    AssetService::instance()->_inAppBundle2HashDict["broken"] = "broken";
    // Scene callbacks signal the end of the load, not its success, so "broken" is heard too. The
    // list is sorted before the comparison because the three may end in any order.
    Run(R"(
        local all
        M:LoadAllAssets("UI", function(list) all = #list end, true)
        waitfor(function() return all ~= nil end)
        same(all, 2)

        local start, heard = Engine.Time.frameCount, {}
        M:LoadScene("UI", "town", true, true, function() heard[#heard + 1] = "async" end)
        M:LoadScene("ui", "town", false, true, function() heard[#heard + 1] = "immediate" end)
        M:LoadScene("broken", "town", true, false, function() heard[#heard + 1] = "broken" end)
        waitfor(function() return #heard == 3 end)
        table.sort(heard)
        same(heard, {"async", "broken", "immediate"})
        same(Engine.SceneObject.Find("Street") ~= nil, true)
    )");
    EXPECT_THAT(Testing::TakeErrors(), testing::Contains("broken is not a valid asset bundle."));
    Testing::TakeErrors();
    EXPECT_THAT(Testing::TakeLog(LogType::Log), testing::Contains("assetbundle load ok:bundle[ui]"));
}

TEST_F(Assets, TheSceneLoadOfTheRoutineHostHandsOverAnOperationThatHasNotStarted) {
    // The operation is handed over on the second frame, not the first. Update returns true while
    // it wants to be stepped again; after Fail it returns false and IsDone turns true. With no
    // references recorded, there is nothing for it to give back.
    Run(R"(
        local handed
        XFramework.Service.CoroutineService.WaitForFrames(2, "ui", "town", true, function(op) handed = op end)
        step(1)
        same(handed, nil)
        step(1)
        same(handed:IsDone(), false)
        -- Its bundle is not open, so its step keeps waiting. It took no reference of its own.
        same(handed:Update(), true)
        same({handed.references.bundle, #handed.references.dependencies}, {nil, 0})
        handed:Fail("given up")
        same({handed:Update(), handed:IsDone()}, {false, true})
    )");
    EXPECT_THAT(Testing::TakeErrors(), ElementsAre("given up"));
}

TEST_F(Assets, TheHotFixResetDropsWhatTheOldContentHeldAndServesTheNewContent) {
    // "got" is a global because the second script reads it, and a local would end with this one.
    Run(R"(
        got = nil
        M:LoadAsset("ui", "help", function(o) got = o end, true)
        waitfor(function() return got ~= nil end)
        same(got.text, "old help")
        -- A load of the old version is still opening its files when the reset comes.
        M:UnloadAssetBundle("ui", false)
        M:LoadAsset("ui", "other", function() error("never called back") end, true)
    )");
    // The case needs a load that is still under way at the reset; if it had finished already, the
    // rest would prove less.
    ASSERT_EQ(StateOf("ui"), "pending");
    // The new version: a new file for the bundle, which no longer needs "base".
    const std::string hash = Download("ui", {{"Help.txt", "new help"}});
    // The table needs the hash that Download returned, so the file is written first.
    DownloadTable({{"ui", hash}});
    // The 3 and 1 that end the version are also given to DownloadManifest, and the 1 comes back as
    // M.SubVersion.
    DownloadVersion("1.202.3.1");
    DownloadManifest(3, 1, {{"ui", {}}});
    // The reset closes "ui" and destroys "got" before AfterHotFix returns. One new load then gives
    // "open 1", with "base" untouched because the new manifest names no dependency. The 40 steps
    // of 0.02 s make 0.8 s, past the half second after which the load releases.
    Run(R"(
        local ready = false
        M:AfterHotFix(function() M:LoadManifest("Bundles", function() ready = true end) end)
        same(state("ui"), "closed")
        same(Engine.IsAlive(got), false)
        waitfor(function() return ready end)
        same(M.SubVersion, 1)
        local text
        M:LoadAsset("ui", "help", function(o) text = o.text end, true)
        waitfor(function() return text ~= nil end)
        same(text, "new help")
        same({state("ui"), state("base")}, {"open 1", "closed"})
        step(40, 0.02)
        same(state("ui"), "delayed")
    )");
    EXPECT_THAT(AssetBundleManager::m_Dependencies, IsEmpty());
}

}  // namespace

namespace {

// Content with a scene packaged outside any bundle, and two files that only their paths lead to: a
// good bundle and a damaged one.
class PackagedContent : public Testing::ContentTest {
protected:
    PackagedContent() {
        Bundle("ui", {{"Help.txt", "help"}});
        scenes["First.json"] = R"({"roots": [{"name": "Stage"}]})";
        Package();
        Start();
        // Download returns only the file name, so the folder is put in front.
        Set("bundleFile", DownloadedFolder() + Download("loose", {{"Note.txt", "note"}}));
        Set("damagedFile", DownloadedFolder() + "damaged");
        WriteFile(DownloadedFolder() + "damaged", "x");
    }
};

TEST_F(PackagedContent, PackagedScenesLoadAndUnloadAndClearingEmptiesTheCache) {
    // The scene load calls back before it returns, while the unload needs frames. After clearing,
    // "again" stays false right after the call: a cached object would have set it at once.
    Run(R"(
        local heard = {}
        M:LoadSceneInternal("First", false, false, function() heard[#heard + 1] = "loaded" end)
        same(heard, {"loaded"})
        same(Engine.SceneObject.Find("Stage") ~= nil, true)
        M:UnloadScene("First", function() heard[#heard + 1] = "unloaded" end)
        waitfor(function() return #heard == 2 end)
        same(Engine.SceneObject.Find("Stage"), nil)

        local cached
        M:LoadAsset("ui", "help", function(o) cached = o end, true)
        waitfor(function() return cached ~= nil end)
        local cleared = false
        M:ClearAllAssets(function() cleared = true end)
        waitfor(function() return cleared end)
        local again = false
        M:LoadAsset("ui", "help", function() again = true end, true)
        same(again, false)
    )");
}

TEST_F(PackagedContent, ALanguageBundleComesFromItsOwnFolderOfDownloadsAndNeedsNoTable) {
    // The last argument of the load calls below marks a language bundle. "fr" is found by this
    // folder and file name alone, while "de" has no file and so logs two errors and never calls
    // back.
    WriteFile(DownloadedFolder() + "Bundles_fr/fr",
              AssetBundle::Build("fr", {{"Flag.png", Texture(1, 1).picture().EncodePng()}}));
    Run(R"(
        local flag, missing = nil, false
        M:LoadSpriteAsset("fr", "Flag", function(s) flag = s end, true, true)
        M:LoadTextureAsset("de", "Flag", function() missing = true end, true, true)
        waitfor(function() return flag ~= nil end)
        same(flag.name, "Flag")
        step(2)
        same(missing, false)
    )");
    EXPECT_THAT(Testing::TakeErrors(),
                ElementsAre(HasSubstr("The asset bundle de was not started"),
                            "assetbundle load failed:bundle[de]  asset[flag]|| isLanguage=>True"));
}

TEST_F(PackagedContent, ABundleFileOpensOutsideTheRegistryAndADamagedOneGivesNothing) {
    // "damaged" starts as a string because the callback passes nil for a bad file; starting from
    // nil, the script couldn't tell that from no callback. The script unloads the good bundle
    // itself, as the registry holds no entry for it.
    Run(R"(
        local loose, damaged = nil, "untouched"
        M:LoadBundleFromFileAsync(bundleFile, function(b) loose = b end)
        M:LoadBundleFromFileAsync(damagedFile, function(b) damaged = b end)
        waitfor(function() return loose ~= nil and damaged ~= "untouched" end)
        same(loose:LoadAsset("note", nil).text, "note")
        same(damaged, nil)
        loose:Unload(true)
    )");
    EXPECT_FALSE(AssetBundles::AssetBundleManager::m_LoadedAssetBundles.contains("loose"));
}

TEST_F(PackagedContent, AManifestThatFailsToOpenStillCallsBackAndRegistersNothing) {
    // Start has registered the manifest already. Without clearing it, LoadManifest would call back
    // at once and never try to open a file.
    AssetBundleManager::m_AssetBundleManifest.clear();
    AssetBundleManager::ClearAllAssetBundleList();
    // No manifest was made for this sub-version, so the opening fails; setting it back to 0
    // further down makes the same load work.
    AssetService::instance()->SubVersion = 9;
    Run(R"(
        local called = false
        M:LoadManifest("Bundles", function() called = true end)
        waitfor(function() return called end)
    )");
    EXPECT_TRUE(AssetBundleManager::m_AssetBundleManifest.empty());
    EXPECT_THAT(Testing::TakeErrors(), ElementsAre("Bundles is not a valid asset bundle."));
    // Once one is registered, a second load of that name calls back at once.
    AssetService::instance()->SubVersion = 0;
    Run(R"(
        local called = false
        M:LoadManifest("Bundles", function() called = true end)
        waitfor(function() return called end)
        called = false
        M:LoadManifest("Bundles", function() called = true end)
        same(called, true)
    )");
}

}  // namespace
