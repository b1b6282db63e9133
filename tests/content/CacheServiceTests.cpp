/*
 * Checks that preloading fills the asset cache in order, gets past failures and calls back exactly
 * when its chain has ended. Preloads go through CacheService, called C in the scripts, and the
 * results are then read through the asset service M, where an answer without a frame between
 * proves that the object was cached.
 */
#include "ContentFixture.h"
#include "content/AssetBundleManager.h"
#include "content/CacheService.h"
#include "engine/base/Time.h"

using namespace Engine;
using testing::ElementsAre;
using testing::HasSubstr;
using XFramework::Service::CacheService;
using XFramework::Service::Cache::EmptyCacheOption;

namespace {

class Preloads : public Testing::ContentTest {
protected:
    Preloads() {
        Bundle("ui", {{"Help.txt", "help"}, {"Other.txt", "other"}});
        Package();
        Start();
        // C is a global so that the scripts of the tests, which run later, can use it.
        Run("C = XFramework.Service.CacheService");
    }
};

TEST_F(Preloads, AssetsArePreloadedOneAfterAnotherAndAFailedOneIsLoggedAndPassedOver) {
    // The lists are matched by index, so lists of unequal length raise an error. ClearCacheObject
    // wants the lower-case name: "Help" removes nothing, though loads accept either case. A path
    // needs a bundle and an asset, and a third part is ignored, so four paths give two objects
    // here.
    Run(R"(
        local done = false
        C.CacheAssets({}, {}, function() done = true end)
        same(done, true)

        done = false
        C.CacheAssets({"ui", "ui", "ui"}, {"Help", "Missing", "other"}, function() done = true end)
        waitfor(function() return done end)
        local hits = {}
        M:LoadAsset("ui", "help", function(o) hits[#hits + 1] = o.text end, true)
        M:LoadAsset("ui", "other", function(o) hits[#hits + 1] = o.text end, true)
        same(hits, {"help", "other"})
        same(C.ClearCacheObject("ui", "Help"), false)
        same(C.ClearCacheObject("ui", "help"), true)
        same(C.ClearCacheObject("ui", "help"), false)

        -- In the order of the paths; one that is no path and one that fails give nothing.
        local objects
        C.CacheAssetsRef({"ui;other", "ui", "ui;missing", "ui;help;ignored"}, function(list) objects = list end)
        waitfor(function() return objects ~= nil end)
        same(#objects, 2)
        same({objects[1].text, objects[2].text}, {"other", "help"})

        fails("2 bundles but only 1 assets", function() C.CacheAssets({"ui", "ui"}, {"help"}, nil) end)
    )");
    EXPECT_THAT(Testing::TakeErrors(), ElementsAre("assetbundle load failed:bundle[ui]  asset[missing]",
                                                   "assetbundle load failed:bundle[ui]  asset[missing]"));
    // Warnings keep the caller's spelling, so "Missing" and "missing" tell the two calls apart,
    // while the errors above are in lower case both times.
    EXPECT_THAT(Testing::TakeLog(LogType::Warning),
                ElementsAre(HasSubstr("could not preload asset [Missing]"), HasSubstr("could not preload \"ui\""),
                            HasSubstr("could not preload asset [missing]")));
}

TEST_F(Preloads, CachedAssetsTakeAFramePerItemAndNoBundle) {
    Run(R"(
        local done = false
        C.CacheAssets({"ui"}, {"help"}, function() done = true end)
        waitfor(function() return done end)
    )");
    // Wait for the bundle to close, so that a load would have to open it again.
    Testing::StepFrames(120, 0.1);
    // The 120 frames of 0.1 s make 12 s, more than the half second before the release and the ten
    // seconds of delay together.
    ASSERT_TRUE(AssetBundles::AssetBundleManager::m_LoadedAssetBundles.size() == 1);
    Run(R"(
        local start, finished = Engine.Time.frameCount, nil
        C.CacheAssets({"ui", "ui"}, {"help", "Help"}, function() finished = Engine.Time.frameCount - start end)
        step(2)
        same(finished, 2)
    )");
    // Nothing is being opened, so both items came from the cache; "Help" and "help" are the same
    // entry there.
    EXPECT_TRUE(AssetBundles::AssetBundleManager::m_DownloadingWWWs.empty());
}

TEST_F(Preloads, AChainRunsEachStepAndEndsEachWithTheEndOfAFrame) {
    bool empty = false;
    // An empty chain calls back before Cache returns.
    CacheService::Cache([&] { empty = true; }, CacheService::Options());
    EXPECT_TRUE(empty);

    const Ref<XFramework::Service::Cache::CacheOption> step = EmptyCacheOption::instance();
    // -1 means not called yet, so the final check for at least 1 also fails if the callback never
    // came.
    int64_t calledIn = -1;
    const int64_t start = Time::frameCount();
    // The same step object stands in the chain twice, so the chain must cope with a step that is
    // already done when its turn comes.
    CacheService::Cache([&] { calledIn = Time::frameCount() - start; }, CacheService::Options{step, step});
    // Each step is done at once; each waits for the end of a frame, and the callback comes after the chain.
    EXPECT_EQ(calledIn, -1);
    Testing::StepFrames(1);
    EXPECT_EQ(calledIn, -1);
    Testing::StepFrames(2);
    EXPECT_GE(calledIn, 1);
    EXPECT_TRUE(step->isDone());

    // Lua has no steps of its own to give, so its chains are empty.
    Run(R"(
        local calls = 0
        C.Cache(function() calls = calls + 1 end, {})
        C.Cache(function() calls = calls + 1 end, nil)
        C.Cache2(function() calls = calls + 1 end, nil)
        same(calls, 3)
        same({C.instance.servicename, C().servicename}, {"CacheService", "CacheService"})
        C.Init()
    )");
}

}  // namespace
