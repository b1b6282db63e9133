/*
 * Checks the platform name, the mobile flag and the asset paths and URLs that Platform derives
 * from the running application. Read() fetches each property through C++ and through Lua and
 * returns one text, so one comparison with the expected value covers both. The tests change the
 * application's settings between reads, which would expose any value kept from an earlier one.
 */
#include "core/Platform.h"
#include "engine/base/Application.h"
#include "engine/base/Preferences.h"
#include "support/LuaTest.h"

using Engine::Application;
using Engine::RuntimePlatform;
using XFramework::Platform;

namespace {

struct Row {
    RuntimePlatform platform;
    bool isMobile;
    std::string platformName;
    std::string streamingAssetsPath;
    std::string streamingAssetsUrl;
    std::string persistentDataPath;
    std::string runtimeAssetsPath;
};

class PlatformPaths : public Testing::LuaTest {
protected:
    // The application's paths are static, so they are set for each test, whatever an earlier one
    // left there.
    PlatformPaths() {
        Application::dataPath = "/app/Data";
        Application::streamingAssetsPath = "/app/Data/StreamingAssets";
    }

    /// Each property as C++ and as Lua read it, in one text, so that a mismatch shows which.
    std::string Read(std::string_view property, std::string value) {
        const std::string lua = Eval<std::string>(fmt::format("tostring(XFramework.Platform.{})", property));
        return value == lua ? value : fmt::format("{} in C++, {} in Lua", value, lua);
    }
};

TEST_F(PlatformPaths, FollowThePlatformAndItsPathsOnEveryRead) {
    // The fixture doesn't set this path, so the expected values are built from whatever the
    // application reports.
    const std::string pd = Application::persistentDataPath;
    const std::string sa = "/app/Data/StreamingAssets/";
    const Row rows[] = {
        {RuntimePlatform::OSXEditor, false, "Windows", sa, sa, sa, pd + "/bundles/"},
        {RuntimePlatform::WindowsEditor, false, "Windows", sa, sa, sa, pd + "/bundles/"},
        {RuntimePlatform::OSXPlayer, false, "OSX", sa, sa, pd + "/", pd + "/assets/bundles/"},
        {RuntimePlatform::WindowsPlayer, false, "Windows", sa, sa, pd + "/", pd + "/assets/bundles/"},
        {RuntimePlatform::IPhonePlayer, true, "iOS", "/app/Data/Raw/", "/app/Data/Raw/", pd + "/",
         pd + "/assets/bundles/"},
        {RuntimePlatform::Android, true, "Android", "", "jar:file:///app/Data!/assets/", pd + "/",
         pd + "/assets/bundles/"},
        {static_cast<RuntimePlatform>(13), false, "Unknown", "", "", "", ""},
    };
    for (const Row& row : rows) {
        // Adds the platform's number to a failure message, since the checks in the loop are the
        // same for each row.
        SCOPED_TRACE(static_cast<int>(row.platform));
        Application::platform = row.platform;
        EXPECT_EQ(Read("isMobile", Platform::isMobile() ? "true" : "false"), row.isMobile ? "true" : "false");
        EXPECT_EQ(Read("platformName", Platform::platformName()), row.platformName);
        EXPECT_EQ(Read("streamingAssetsPath", Platform::streamingAssetsPath()), row.streamingAssetsPath);
        EXPECT_EQ(Read("streamingAssetsUrl", Platform::streamingAssetsUrl()), row.streamingAssetsUrl);
        EXPECT_EQ(Read("persistentDataPath", Platform::persistentDataPath()), row.persistentDataPath);
        EXPECT_EQ(Read("persistentDataUrl", Platform::persistentDataUrl()), "file://" + row.persistentDataPath);
        // Lua offers two names for the same path, and both must agree with the one C++ function.
        for (const std::string_view path : {"runtimeAssetsPath", "runtimeAssetBundlePath"}) {
            EXPECT_EQ(Read(path, Platform::runtimeAssetsPath()), row.runtimeAssetsPath);
        }
        for (const std::string_view url : {"runtimeAssetsUrl", "runtimeAssetBundleUrl"}) {
            EXPECT_EQ(Read(url, Platform::runtimeAssetsUrl()), "file://" + row.runtimeAssetsPath);
        }
        // Only Lua is asked here, so the text "false" is given in place of a C++ value. It must
        // hold in the editor rows too.
        EXPECT_EQ(Read("SimulateAssetBundleInEditor", "false"), "false");
    }
}

// The stored name counts in an editor only: the same preference is still set when the Windows
// player reports its own name.
TEST_F(PlatformPaths, EditorsTakeTheirPlatformNameFromThePreferences) {
    Engine::Preferences::SetString("editorsettings.platform.name", "Android");
    Application::platform = RuntimePlatform::OSXEditor;
    EXPECT_EQ(Read("platformName", Platform::platformName()), "Android");
    Application::platform = RuntimePlatform::WindowsPlayer;
    EXPECT_EQ(Read("platformName", Platform::platformName()), "Windows");

    // The path changes after the fixture has set it, and the slash at the end is added by
    // Platform.
    Application::streamingAssetsPath = "/elsewhere";
    EXPECT_EQ(Platform::streamingAssetsPath(), "/elsewhere/");
    Run(R"(
        local P = XFramework.Platform
        same({P.Unknown, P.Windows, P.OSX, P.Android, P.iOS}, {"Unknown", "Windows", "OSX", "Android", "iOS"})
        assert(P() ~= nil)
    )");
}

}  // namespace
