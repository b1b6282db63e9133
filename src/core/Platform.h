#pragma once

#include <string>
#include <string_view>

#include "engine/base/Object.h"

namespace XFramework {

/// The name of the platform that the shell runs on, and the folders and URLs that content is read from.
/// Every answer is worked out afresh from the engine's platform and paths, so nothing goes stale.
class Platform {
public:
    static void Describe(Engine::TypeBuilder<Platform>& type);

    static constexpr std::string_view Unknown = "Unknown";
    static constexpr std::string_view Windows = "Windows";
    static constexpr std::string_view OSX = "OSX";
    static constexpr std::string_view Android = "Android";
    static constexpr std::string_view iOS = "iOS";

    static bool isMobile();
    /// In the editors, the preference "editorsettings.platform.name", "Windows" without one.
    static std::string platformName();

    // The folders end in "/"; on a platform that the shell does not know, they are empty.
    static std::string streamingAssetsPath();
    static std::string streamingAssetsUrl();
    /// In the editors, the streaming-assets folder stands in for it.
    static std::string persistentDataPath();
    static std::string persistentDataUrl();
    /// The downloaded-bundle folder.
    static std::string runtimeAssetsPath();
    static std::string runtimeAssetsUrl();
    static std::string runtimeAssetBundlePath() { return runtimeAssetsPath(); }
    static std::string runtimeAssetBundleUrl() { return runtimeAssetsUrl(); }

    /// Whether the editors load bundles from their sources. The bundle registry switches it; it is off in the player,
    /// and there are no bundle sources to read yet.
    static bool SimulateAssetBundleInEditor() { return s_simulateAssetBundleInEditor == 1; }
    static void SetSimulateAssetBundleInEditor(bool simulate) { s_simulateAssetBundleInEditor = simulate ? 1 : 0; }

private:
    /// -1 until it is first switched.
    static inline int s_simulateAssetBundleInEditor = -1;
};

}  // namespace XFramework
