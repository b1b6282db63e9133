#pragma once

#include "engine/assets/Picture.h"

namespace Engine {

/// The picture on the screen. Without a window nothing is drawn, and no driver is loaded, until something asks.
class Display {
public:
    /// From now on every frame is drawn, with the OpenGL ES context that the window has made current.
    static void AttachWindow();
    static bool hasWindow();
    /// Adds the immediate-mode GUI to the frame and copies it into the window, which has that many pixels.
    static void Present(int width, int height);

    /// The work of the frame's drawing phase: with a window, the cameras and the overlays.
    static void DrawFrame();
    /// Draws everything as it stands now, window or not.
    static void Draw();
    /// Draws, and gives the whole screen, opaque.
    static Picture ReadPixels();

    /// How many draw calls the screen took when it was last drawn.
    static int drawCalls();
};

}  // namespace Engine
