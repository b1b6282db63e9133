#include "ContentFixture.h"
#include "content/AssetBundleManager.h"
#include "content/AssetService.h"
#include "engine/assets/AssetBundle.h"
#include "engine/assets/TextAsset.h"
#include "engine/base/Files.h"
#include "engine/base/Time.h"

#include <filesystem>

using namespace Engine;
using AssetBundles::AssetBundleLoadAssetOperationFull;
using AssetBundles::AssetBundleManager;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

namespace {

class BundleRegistry : public Testing::ContentTest {
protected:
    BundleRegistry() {
        // a needs b and c, and b needs c.
        Bundle("a", {{"x.txt", "from a"}}, {"b", "c"});
        Bundle("b", {{"y.txt", "from b"}}, {"c"});
        Bundle("c", {{"z.txt", "from c"}});
        Package();
        Start();
    }

    static Ref<AssetBundleLoadAssetOperationFull> Load(const std::string& bundle, const std::string& asset) {
        return AssetBundleManager::LoadAsset(bundle, asset, nullptr, false, false);
    }

    /// The count of each bundle, "pending" or "open", and "delayed" for those in the delayed-unload list.
    static std::map<std::string, std::string> Counts() {
        std::map<std::string, std::string> states;
        for (const auto& [name, entry] : AssetBundleManager::m_DownloadingWWWs)
            states[name] = fmt::format("pending {}", entry.m_ReferencedCount);
        for (const auto& [name, entry] : AssetBundleManager::m_LoadedAssetBundles)
            states[name] = fmt::format("open {}", entry.m_ReferencedCount);
        for (const auto& [name, entry] : AssetBundleManager::m_UnLoadedAssetBundles) states[name] = "delayed";
        states.erase("Bundles");
        return states;
    }

    static void WaitFor(const Ref<AssetBundles::AssetBundleLoadOperation>& operation) {
        ASSERT_TRUE(Testing::StepUntil([&] { return operation->IsDone(); }));
    }
};

using States = std::map<std::string, std::string>;

TEST_F(BundleRegistry, EveryLoadCountsOnceOnItsBundleAndEachDependencyAndTheirReleasesBalance) {
    const auto first = Load("a", "x");
    const auto second = Load("a", "x");
    EXPECT_EQ(Counts(), (States{{"a", "pending 2"}, {"b", "pending 2"}, {"c", "pending 2"}}));
    WaitFor(first);
    WaitFor(second);
    EXPECT_EQ(Counts(), (States{{"a", "open 2"}, {"b", "open 2"}, {"c", "open 2"}}));
    const Ref<TextAsset> x = first->GetAsset<TextAsset>();
    ASSERT_TRUE(x);
    EXPECT_EQ(x->text(), "from a");
    EXPECT_THAT(AssetBundleManager::m_InProgressOperations, IsEmpty());

    // What a load took, it gives back; the by-name release takes the recorded dependencies along.
    AssetBundleManager::UnloadAssetBundle(first->references, true);
    EXPECT_EQ(Counts(), (States{{"a", "open 1"}, {"b", "open 1"}, {"c", "open 1"}}));
    AssetBundleManager::UnloadAssetBundle("a", false);
    // Given back at once, a closes with what was loaded from it; its dependencies wait.
    EXPECT_EQ(Counts(), (States{{"b", "delayed"}, {"c", "delayed"}}));
    EXPECT_FALSE(x);
    EXPECT_FALSE(AssetBundle::FindOpen("a"));
}

TEST_F(BundleRegistry, WhatALoadTookIsGivenBackEvenWhileOneOfItsDependenciesOpensAgain) {
    const auto load = Load("a", "x");
    WaitFor(load);
    // c is closed behind the load's back and asked for again, so it is opening when the load gives back.
    AssetBundleManager::UnloadAssetBundle("c", false);
    const auto reopening = Load("c", "z");
    EXPECT_EQ(Counts(), (States{{"a", "open 1"}, {"b", "open 1"}, {"c", "pending 1"}}));
    AssetBundleManager::UnloadAssetBundle(load->references, true);
    EXPECT_EQ(Counts(), (States{{"a", "delayed"}, {"b", "delayed"}, {"c", "pending 1"}}));
    WaitFor(reopening);
    EXPECT_EQ(Counts(), (States{{"a", "delayed"}, {"b", "delayed"}, {"c", "open 1"}}));
}

TEST_F(BundleRegistry, ABundleGivenBackWithADelayIsReusedWithinTenSecondsAndThenClosesKeepingItsObjects) {
    // Started again, the registry still has one pump, which counts each second once.
    AssetBundleManager::Initialize();
    const auto load = Load("c", "z");
    WaitFor(load);
    AssetBundle* const opened = AssetBundle::FindOpen("c");
    const Ref<TextAsset> z = load->GetAsset<TextAsset>();
    AssetBundleManager::UnloadAssetBundle(load->references, true);
    EXPECT_EQ(Counts(), (States{{"c", "delayed"}}));

    // Back in use without reading its file again, and with one reference.
    Testing::StepFrames(99, 0.1);
    const auto again = Load("c", "z");
    EXPECT_EQ(Counts(), (States{{"c", "open 1"}}));
    EXPECT_EQ(AssetBundle::FindOpen("c"), opened);
    WaitFor(again);
    AssetBundleManager::UnloadAssetBundle(again->references, true);

    // Time stands still at a time scale of 0.
    Time::SetTimeScale(0);
    Testing::StepFrames(200, 0.1);
    EXPECT_EQ(Counts(), (States{{"c", "delayed"}}));
    Time::SetTimeScale(1);
    Testing::StepFrames(99, 0.1);
    EXPECT_EQ(Counts(), (States{{"c", "delayed"}}));
    Testing::StepFrames(1, 0.1);
    EXPECT_EQ(Counts(), States{});
    EXPECT_FALSE(AssetBundle::FindOpen("c"));
    ASSERT_TRUE(z);
    EXPECT_EQ(z->text(), "from c");
}

TEST_F(BundleRegistry, AFailedBundleIsRetriedByANewLoadAndAnOldReleaseNeverTakesTheRetrysReference) {
    // A damaged download stands in the packaged bundle's place.
    const std::string downloaded = DownloadedFolder() + packaged["c"];
    WriteFile(downloaded, "damaged");
    const auto failed = Load("c", "z");
    WaitFor(failed);
    EXPECT_THAT(Testing::TakeErrors(), ElementsAre("c is not a valid asset bundle."));
    EXPECT_FALSE(failed->GetAsset());
    // It has nothing left to do in the pump.
    EXPECT_THAT(AssetBundleManager::m_InProgressOperations, IsEmpty());

    // A good file arrives. The next load waits for its own opening, not for the old failure.
    std::filesystem::remove(downloaded);
    const auto retry = Load("c", "z");
    EXPECT_FALSE(retry->IsDone());
    WaitFor(retry);
    ASSERT_TRUE(retry->GetAsset());
    EXPECT_THAT(AssetBundleManager::m_DownloadingErrors, IsEmpty());
    EXPECT_EQ(Counts(), (States{{"c", "open 1"}}));

    // The failed load held nothing of this opening.
    AssetBundleManager::UnloadAssetBundle(failed->references, true);
    EXPECT_EQ(Counts(), (States{{"c", "open 1"}}));
    AssetBundleManager::UnloadAssetBundle(retry->references, true);
    EXPECT_EQ(Counts(), (States{{"c", "delayed"}}));
}

TEST_F(BundleRegistry, ALoadWhoseBundleNeverStartedEndsWithAnError) {
    const auto unknown = Load("nothing", "x");
    EXPECT_TRUE(unknown->IsDone());
    EXPECT_THAT(Testing::TakeErrors(),
                ElementsAre("Can't found bundle nothing", HasSubstr("The asset bundle nothing was not started")));
    const auto language = AssetBundleManager::LoadAsset("fr", "x", nullptr, true, true);
    EXPECT_TRUE(language->IsDone());
    EXPECT_THAT(Testing::TakeLog(LogType::Log), testing::Contains("fr::Bundle文件不存在"));
    EXPECT_THAT(Testing::TakeErrors(), ElementsAre(HasSubstr("The asset bundle fr was not started")));
    EXPECT_TRUE(AssetBundleManager::LoadAsset("../fr", "x", nullptr, true, true)->IsDone());
    EXPECT_THAT(Testing::TakeErrors(), ElementsAre("The language bundle \"../fr\" is not named by a plain file name",
                                                   HasSubstr("not started")));

    // Without a manifest nothing but the manifest can be loaded.
    AssetBundleManager::m_AssetBundleManifest.clear();
    const auto early = Load("a", "x");
    EXPECT_TRUE(early->IsDone());
    EXPECT_THAT(Testing::TakeErrors(), ElementsAre("Please initialize AssetBundleManifest", HasSubstr("not started")));
    Testing::StepFrames(1);
    EXPECT_THAT(AssetBundleManager::m_InProgressOperations, IsEmpty());
}

}  // namespace
