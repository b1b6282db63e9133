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
    bool headless = false;
    /// Every frame lasts this long on all clocks, and frames run back to back; none for real time.
    std::optional<double> step;
    /// Quit after this many frames; none to run until the game or a signal ends it.
    std::optional<long> frames;
};

/// Runs a package as the Android player runs the application: it opens the package as the data path, boots the first
/// scene and steps frames until the game quits, the frames are done, or SIGINT or SIGTERM arrives. Then it quits in
/// order.
class Player {
public:
    /// Every type must be registered first. Returns the exit status. Throws an Error of one line when the package
    /// cannot be read, before any frame.
    static int Run(const PlayOptions& options);

    /// The default persistent-data folder: below $XDG_DATA_HOME, else below ~/.local/share.
    static std::string DefaultDataFolder();
};

}  // namespace XFramework
