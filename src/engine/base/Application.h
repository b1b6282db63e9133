#pragma once

#include <optional>
#include <string>

#include "engine/base/Delegate.h"

namespace Engine {

enum class RuntimePlatform {
    OSXEditor = 0,
    OSXPlayer = 1,
    WindowsPlayer = 2,
    WindowsEditor = 7,
    IPhonePlayer = 8,
    Android = 11,
};

enum class NetworkReachability { NotReachable = 0, ViaCarrierData = 1, ViaLocalAreaNetwork = 2 };

/// What the player tells the game about the device, and what the game asks of the player.
class Application {
public:
    static inline RuntimePlatform platform = RuntimePlatform::Android;
    /// The application's package name, by which the host system launches it.
    static inline std::string identifier = "xframework.player";
    static inline NetworkReachability internetReachability = NetworkReachability::ViaLocalAreaNetwork;

    // None of the paths ends in a separator.
    static inline std::string dataPath;
    static inline std::string streamingAssetsPath;
    static inline std::string persistentDataPath;

    /// Frames a second; 0 or less leaves the choice to the player.
    static inline int targetFrameRate = -1;
    static inline bool runInBackground = false;

    static bool isEditor() {
        return platform == RuntimePlatform::OSXEditor || platform == RuntimePlatform::WindowsEditor;
    }

    /// Asks the player to quit in order once this frame has ended. The first request gives the exit status.
    static void Quit(int status = 0) { s_quitStatus = s_quitStatus.value_or(status); }
    static std::optional<int> quitStatus() { return s_quitStatus; }

    /// Asks the device to show `url`, in its browser or whatever app it gives such links to. The URL reaches the
    /// opener as one argument and is never read by a shell.
    static void OpenURL(const std::string& url);
    /// What `OpenURL` hands the URL to; by default the desktop's own link opener, started directly.
    static inline Delegate<void(const std::string&)> urlOpener;

private:
    static inline std::optional<int> s_quitStatus;
};

}  // namespace Engine
