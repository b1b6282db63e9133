/*
 * Checks how the asset service chooses between packaged content and the downloaded folder. The
 * version decides whether the folder is kept and which manifest is used, and a table of bundle
 * hashes decides which file stands for a bundle. Tests fill the folder first and start the service
 * after, or call LoadVersion again on a running one. Damaged files, a missing table and the bundle
 * check in the background are covered too.
 */
#include <filesystem>
#include <optional>

#include "ContentFixture.h"
#include "content/AssetService.h"
#include "engine/base/Application.h"
#include "engine/base/Files.h"

using namespace Engine;
using testing::ElementsAre;
using testing::HasSubstr;
using XFramework::Service::AssetService;

namespace {

// Adds a bundle but leaves Package and Start to the tests, so that they can prepare the downloaded
// folder or change the table first.
class Versions : public Testing::ContentTest {
protected:
    Versions() { Bundle("ui", {{"Help.txt", "help"}}); }
};

TEST_F(Versions, TheDownloadedVersionStaysOnlyWhenItBelongsToThisBuildAndItsManifestIsThere) {
    Package("1.202.3.0");
    Start();
    AssetService& service = *AssetService::instance();
    // The folder had no version file, so the start wrote the packaged version there. The shown
    // version 2.5 is split into 2 and 5.
    EXPECT_EQ(ReadFile(DownloadedFolder() + "Version.txt"), "1.202.3.0");
    EXPECT_EQ(service.ShowMaxVersion, 2);
    EXPECT_EQ(service.ShowMinVersion, 5);

    // The stored text, or none for no file, and whether the manifest for 4.2 is present, followed
    // by the expected main and sub version, whether the folder was emptied, and the text of
    // Version.txt afterwards.
    struct Case {
        std::optional<std::string> stored;
        bool manifest;
        int main, sub;
        bool emptied;
        std::string versionFile;
    };
    const Case cases[] = {
        // An update of the application with a higher main version, and another channel, empty the folder.
        {"1.202.2.9", true, 3, 0, true, "1.202.3.0"},
        {"1.203.3.0", true, 3, 0, true, "1.202.3.0"},
        // The same main version and channel keep it, also with a lower sub version, when its manifest is there.
        {"1.202.3.0\n", false, 3, 0, false, "1.202.3.0\n"},
        {"2.202.4.2", true, 4, 2, false, "2.202.4.2"},
        {"\xEF\xBB\xBF"
         "2.202.4.2",
         true, 4, 2, false,
         "\xEF\xBB\xBF"
         "2.202.4.2"},
        {"1.202.4.2", false, 3, 0, false, "1.202.4.2"},
        {"", true, 3, 0, false, ""},
        {std::nullopt, false, 3, 0, false, "1.202.3.0"},
    };
    for (const Case& each : cases) {
        const std::string folder = DownloadedFolder();
        // A new folder for each row keeps files of the row before from deciding the result.
        std::filesystem::remove_all(folder);
        CreateFolder(folder);
        // This file belongs to no bundle or version; it is gone afterwards only if the folder was
        // emptied.
        WriteFile(folder + "kept", "x");
        if (each.stored) DownloadVersion(*each.stored);
        // The manifest is written for 4.2 whatever the stored version, so it can match just the
        // rows that store main 4 and sub 2.
        if (each.manifest) DownloadManifest(4, 2, {});
        service.LoadVersion();
        const std::string label = each.stored.value_or("none");
        EXPECT_EQ(service.MainVersion, each.main) << label;
        EXPECT_EQ(service.SubVersion, each.sub) << label;
        EXPECT_EQ(FileExists(folder + "kept"), !each.emptied) << label;
        EXPECT_EQ(ReadFile(folder + "Version.txt"), each.versionFile) << label;
    }
    Testing::TakeLog();
}

TEST_F(Versions, ADamagedDownloadedVersionOrTableLogsOneErrorAndTheGameStartsOnItsPackagedContent) {
    // Written before Start, because the service reads the version and the table while it starts.
    DownloadVersion("1.202.x.0");
    DownloadManifest(3, 1, {});
    WriteFile(DownloadedFolder() + "BundleInfoSet.txt", R"({"BundleInfoList": [{"BundleName": "ui"}]})");
    Package("1.202.3.0");
    Start();
    EXPECT_THAT(Testing::TakeErrors(), ElementsAre(HasSubstr("\"1.202.x.0\" is not a version of 4 numbers"),
                                                   HasSubstr("BundleInfoList[0] has no text \"HashCode\"")));
    AssetService& service = *AssetService::instance();
    // Sub version 0 is the packaged one; the downloaded manifest is for 3.1. The service falls
    // back without emptying the folder, so that manifest is still there at the end.
    EXPECT_EQ(service.SubVersion, 0);
    EXPECT_EQ(service._inAppBundle2HashDict.at("ui"), packaged.at("ui"));
    EXPECT_TRUE(FileExists(DownloadedFolder() + "Bundles_J_3_1"));
}

TEST_F(Versions, ADownloadedTableReplacesThePackagedOneAndItsFilesWinOverThePackagedOnes) {
    Bundle("art", {{"Logo.txt", "logo"}});
    // The content differs from the packaged ui, so the hash and the file name differ too.
    const std::string hash = Download("ui", {{"Help.txt", "new help"}});
    DownloadTable({{"ui", hash}, {"evil", "../../outside"}});
    Package();
    Start();
    AssetService& service = *AssetService::instance();
    EXPECT_EQ(service.GetAssetBundleFullHashPath("ui", false), DownloadedFolder() + hash);
    // Not merged: the packaged table is not read at all.
    EXPECT_EQ(service.GetAssetBundleFullHashPath("art", false), std::nullopt);
    // A hash is used as a file name in the folder, so one with path parts is refused instead of
    // leading out of it.
    EXPECT_EQ(service.GetAssetBundleFullHashPath("evil", false), std::nullopt);
    EXPECT_THAT(Testing::TakeErrors(),
                ElementsAre("Can't found bundle art", HasSubstr("\"../../outside\", which is not a plain file name")));
    // The manifest goes by the version whatever the name; the package has it.
    EXPECT_EQ(service.GetAssetBundleFullHashPath("anything", true),
              "jar:file://" + Application::dataPath + "!/assets/Bundles/Bundles_J_3_0");
    Set("hash", hash);
    Set("folder", DownloadedFolder());
    // Lua counts from 1 and table rows are sorted by bundle name. The downloaded table holds evil
    // and then ui, so row 2 is ui; the packaged one holds art and then ui, so row 1 is art. The
    // callback of LoadBundleInformation must run before the call returns, as nothing steps a frame
    // before the check.
    Run(R"(
        local text
        M:LoadAsset("ui", "help", function(o) text = o.text end, true)
        waitfor(function() return text ~= nil end)
        same(text, "new help")

        -- Lua reads both tables and the service's own.
        same(M._inAppBundle2HashDict.ui, hash)
        same(M._userBundlesDir, folder)
        local row = M:LoadBundleInfoRuntime().BundleInfoList[2]
        same({row.BundleName, row.HashCode, row.ResType}, {"ui", hash, XFramework.ResType.InApp})
        same(M:LoadBundleInfoResource().BundleInfoList[1].BundleName, "art")
        M:LoadVersion()
        local called = false
        M:LoadBundleInformation(function() called = true end)
        same(called, true)
    )");
}

TEST_F(Versions, WithoutAnyTableTheStartUpCallbackNeverRuns) {
    // Empties the table alone, which makes Package leave out its file. The bundle itself is still
    // packed.
    packaged.clear();
    Package();
    bool started = false;
    // Calls Init directly, since the result to check is that the callback does not run.
    AssetService::Init([&] { started = true; });
    EXPECT_FALSE(started);
    EXPECT_THAT(Testing::TakeErrors(), ElementsAre("Can't found BundleHash"));
}

TEST_F(Versions, TheBundleCheckRunsOffTheMainThreadAndEndsWithTheNamesThatFail) {
    // Put in the folder without a table row, so this bundle can be found there by its hash alone.
    const std::string downloaded = Download("dl", {{"a.txt", "a"}});
    Package();
    Start();
    Set("uiHash", packaged.at("ui"));
    Set("dlHash", downloaded);
    // Names and hashes pair up by position, and the failing names come back in the order given.
    // Progress may be reported in steps of any size, but must not go down or pass 4, the number of
    // names; at least one report is needed, since comparing nil would fail. Empty lists still end
    // with a callback, and lists of unequal length are refused at the call.
    Run(R"(
        -- In the table without any file, in the folder without the table, and neither.
        same(M:CheckUserBundleDirOrAppExistBundle("ui", uiHash), true)
        same(M:CheckUserBundleDirOrAppExistBundle("dl", dlHash), true)
        same(M:CheckUserBundleDirOrAppExistBundle("ui", dlHash .. "x"), false)

        local progress, failed = {}, nil
        M:VerifyBundles({"ui", "gone", "dl", "bad"}, {uiHash, "nope", dlHash, "../" .. dlHash},
            function(n) progress[#progress + 1] = n end, function(names) failed = names end)
        waitfor(function() return failed ~= nil end)
        same(failed, {"gone", "bad"})
        for i = 2, #progress do same(progress[i] >= progress[i - 1], true) end
        same(progress[#progress] <= 4, true)

        local empty
        M:VerifyBundles({}, {}, nil, function(names) empty = names end)
        waitfor(function() return empty ~= nil end)
        same(empty, {})

        fails("2 bundle names but 1 hash codes", function() M:VerifyBundles({"a", "b"}, {"x"}, nil, nil) end)
    )");
}

}  // namespace
