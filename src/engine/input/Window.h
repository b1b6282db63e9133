#pragma once

#include <memory>
#include <string>

namespace Engine {

/// The player's window, with an OpenGL ES 3 context that has depth and stencil and is current while the window
/// stands. Its events reach `Input`: the mouse is finger 0 and the wheel turns in pinch notches.
class Window {
public:
    struct Options {
        std::string title = "XFramework";
        int width = 540;
        int height = 960;
        /// A video driver by name, such as "offscreen", which needs no display; empty is the system's choice.
        std::string driver;
        bool hidden = false;
    };

    /// Throws when there is no display or no such context.
    explicit Window(const Options& options);
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;
    ~Window();

    /// Hands what happened since the last call to `Input` and to the frame. False once closing was asked for.
    bool PumpEvents();

    /// Shows what was drawn into the window's own picture.
    void Swap();
    /// The window's picture in pixels.
    int pixelWidth() const;
    int pixelHeight() const;

private:
    struct Handles;

    void Handle(const void* event);
    /// Tells the components when the game goes to the background and comes back, once each way.
    void SetPaused(bool paused);

    std::unique_ptr<Handles> m_handles;
    bool m_closeRequested = false;
    bool m_paused = false;
};

}  // namespace Engine
