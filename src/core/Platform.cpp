/*
 * Sorts the engine's runtime platform into a few kinds, and builds one set of folders for the
 * current kind. Each folder getter builds that set anew and picks one field, so the getters can be
 * called in any order. The persistent and runtime URLs are their folders behind a scheme, while
 * the streaming URL is a field of its own, because on Android it is no folder with a prefix.
 */
#include "core/Platform.h"

#include "engine/base/Application.h"
#include "engine/base/Preferences.h"
#include "engine/meta/TypeBuilder.h"

namespace XFramework {
namespace {

using Engine::Application;
using Engine::RuntimePlatform;

constexpr std::string_view FileScheme = "file://";

// The folders depend on the role, not on the operating system, so macOS and Windows share a kind.
// `platformName` has to tell them apart and therefore switches on the engine's value itself.
enum class Kind { Editor, Desktop, IPhone, Android, Other };

Kind CurrentKind() {
    switch (Application::platform) {
        case RuntimePlatform::OSXEditor:
        case RuntimePlatform::WindowsEditor: return Kind::Editor;
        case RuntimePlatform::OSXPlayer:
        case RuntimePlatform::WindowsPlayer: return Kind::Desktop;
        case RuntimePlatform::IPhonePlayer: return Kind::IPhone;
        case RuntimePlatform::Android: return Kind::Android;
    }
    // Reached for a runtime platform that no case lists.
    return Kind::Other;
}

/// The folders of the platform as they stand now.
struct Folders {
    std::string streamingAssetsPath;
    std::string streamingAssetsUrl;
    std::string persistentDataPath;
    std::string runtimeAssetsPath;
};

// The rows fill `Folders` by position, so its fields must keep their order. The slash is added
// here, and callers append a relative name directly: on a desktop, a persistent path of "/data"
// gives "/data/" and "/data/assets/bundles/".
Folders CurrentFolders() {
    const std::string& data = Application::dataPath;
    const std::string streaming = Application::streamingAssetsPath + "/";
    const std::string persistent = Application::persistentDataPath + "/";
    switch (CurrentKind()) {
        // The editors keep their data beside the content, and their downloads in a folder of their own.
        case Kind::Editor: return {streaming, streaming, streaming, persistent + "bundles/"};
        case Kind::Desktop: return {streaming, streaming, persistent, persistent + "assets/bundles/"};
        case Kind::IPhone: return {data + "/Raw/", data + "/Raw/", persistent, persistent + "assets/bundles/"};
        // The packaged content lies inside the application's archive, which only the URL can reach.
        case Kind::Android: return {"", "jar:file://" + data + "!/assets/", persistent, persistent + "assets/bundles/"};
        case Kind::Other: break;
    }
    return {};
}

}  // namespace

// False in the editors, even when the preference read by `platformName` names a mobile platform.
bool Platform::isMobile() {
    const Kind kind = CurrentKind();
    return kind == Kind::IPhone || kind == Kind::Android;
}

std::string Platform::platformName() {
    switch (Application::platform) {
        case RuntimePlatform::OSXEditor:
        case RuntimePlatform::WindowsEditor:
            // The preference is returned as it stands, without a check against the known names. It
            // changes the name alone: with "Android" set, the folders are still the editor's.
            return Engine::Preferences::GetString("editorsettings.platform.name", std::string(Windows));
        case RuntimePlatform::OSXPlayer: return std::string(OSX);
        case RuntimePlatform::WindowsPlayer: return std::string(Windows);
        case RuntimePlatform::IPhonePlayer: return std::string(iOS);
        case RuntimePlatform::Android: return std::string(Android);
    }
    return std::string(Unknown);
}

std::string Platform::streamingAssetsPath() { return CurrentFolders().streamingAssetsPath; }
std::string Platform::streamingAssetsUrl() { return CurrentFolders().streamingAssetsUrl; }
std::string Platform::persistentDataPath() { return CurrentFolders().persistentDataPath; }
std::string Platform::persistentDataUrl() { return std::string(FileScheme) + persistentDataPath(); }
std::string Platform::runtimeAssetsPath() { return CurrentFolders().runtimeAssetsPath; }
std::string Platform::runtimeAssetsUrl() { return std::string(FileScheme) + runtimeAssetsPath(); }

// `SetSimulateAssetBundleInEditor` is left out, so the described type offers the switch for
// reading only.
void Platform::Describe(Engine::TypeBuilder<Platform>& type) {
    type.Constructor<>()
        .StaticField("Unknown", &Unknown)
        .StaticField("Windows", &Windows)
        .StaticField("OSX", &OSX)
        .StaticField("Android", &Android)
        .StaticField("iOS", &iOS)
        .StaticProperty("isMobile", &isMobile)
        .StaticProperty("platformName", &platformName)
        .StaticProperty("streamingAssetsPath", &streamingAssetsPath)
        .StaticProperty("streamingAssetsUrl", &streamingAssetsUrl)
        .StaticProperty("persistentDataPath", &persistentDataPath)
        .StaticProperty("persistentDataUrl", &persistentDataUrl)
        .StaticProperty("runtimeAssetsPath", &runtimeAssetsPath)
        .StaticProperty("runtimeAssetsUrl", &runtimeAssetsUrl)
        .StaticProperty("runtimeAssetBundlePath", &runtimeAssetBundlePath)
        .StaticProperty("runtimeAssetBundleUrl", &runtimeAssetBundleUrl)
        .StaticProperty("SimulateAssetBundleInEditor", &SimulateAssetBundleInEditor);
}

}  // namespace XFramework
