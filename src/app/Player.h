#pragma once

#include <optional>
#include <string>

namespace XFramework {

/// What `xframework play` is given.
struct PlayOptions {
    /// The package, which becomes the application's data path.
    std::string package;
    /// The persistent-data folder; empty for the default under the user's data folder.
    std::string data;
    /// The screen in pixels.
    int width = 540;
    int height = 960;
    /// No window: pixels are drawn only when something reads them.
    bool headless = false;
    /// Every frame lasts this long on all clocks, and frames run back to back; none for real time.
    std::optional<double> step;
    /// Quit after this many frames; none to run until the game or a signal ends it.
    std::optional<long> frames;
    /// Pointer events to replay by frame; empty for none.
    std::string input;
    /// Where the last frame goes as a PNG; empty for nowhere.
    std::string screenshot;
    /// The host application's Java classes; with none, no Java machine starts and every host class is missing.
    std::optional<std::string> java;
};

/// Runs a package as the Android player runs the application: it opens the package as the data path, boots the first
/// scene and steps frames until the game quits, the frames are done, the window is closed, or SIGINT or SIGTERM
/// arrives. Then it quits in order.
class Player {
public:
    /// Every type must be registered first. Returns the exit status. Throws an Error of one line when the package or
    /// the input file cannot be read, before any frame.
    static int Run(const PlayOptions& options);

    /// The default persistent-data folder: below $XDG_DATA_HOME, else below ~/.local/share.
    static std::string DefaultDataFolder();
};

}  // namespace XFramework
