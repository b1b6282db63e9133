#include "engine/input/Window.h"

#include <SDL.h>

#include "engine/base/Error.h"
#include "engine/base/Screen.h"
#include "engine/input/Input.h"
#include "engine/world/Frame.h"

namespace Engine {
namespace {

bool IsOffscreen(const char* driver) {
    const std::string_view name = driver ? driver : "";
    return name == "offscreen" || name == "dummy";
}

/// The video subsystem, for as long as a window needs it.
class VideoSystem {
public:
    explicit VideoSystem(const std::string& driver) {
        if (!driver.empty()) SDL_SetHint(SDL_HINT_VIDEODRIVER, driver.c_str());
        // The context comes through EGL, which is also what draws where there is no display.
        SDL_SetHint(SDL_HINT_OPENGL_ES_DRIVER, "1");
        SDL_SetHint(SDL_HINT_VIDEO_X11_FORCE_EGL, "1");
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) throw Error("no display: {}", SDL_GetError());
        // Without a display the system falls back to drawing off the screen, where nobody would see the window.
        if (driver.empty() && IsOffscreen(SDL_GetCurrentVideoDriver())) {
            SDL_QuitSubSystem(SDL_INIT_VIDEO);
            throw Error("no display");
        }
    }
    VideoSystem(const VideoSystem&) = delete;
    VideoSystem& operator=(const VideoSystem&) = delete;
    ~VideoSystem() { SDL_QuitSubSystem(SDL_INIT_VIDEO); }
};

void RequestContext() {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
}

}  // namespace

struct Window::Handles {
    explicit Handles(const std::string& driver) : video(driver) {}

    VideoSystem video;
    std::unique_ptr<SDL_Window, decltype(&SDL_DestroyWindow)> window{nullptr, &SDL_DestroyWindow};
    std::unique_ptr<void, decltype(&SDL_GL_DeleteContext)> context{nullptr, &SDL_GL_DeleteContext};
};

Window::Window(const Options& options) : m_handles(std::make_unique<Handles>(options.driver)) {
    RequestContext();
    const Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI | (options.hidden ? SDL_WINDOW_HIDDEN : 0);
    m_handles->window.reset(SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                             options.width, options.height, flags));
    if (!m_handles->window) throw Error("the window cannot be opened: {}", SDL_GetError());
    m_handles->context.reset(SDL_GL_CreateContext(m_handles->window.get()));
    if (!m_handles->context) throw Error("the window has no OpenGL ES 3 context: {}", SDL_GetError());
    SDL_GL_MakeCurrent(m_handles->window.get(), m_handles->context.get());
    // The frame pacer keeps the rate; waiting for the display as well would halve it whenever a frame ran late.
    SDL_GL_SetSwapInterval(0);
}

Window::~Window() = default;

bool Window::PumpEvents() {
    SDL_Event event;
    while (SDL_PollEvent(&event)) Handle(&event);
    return !m_closeRequested;
}

void Window::Swap() { SDL_GL_SwapWindow(m_handles->window.get()); }

int Window::pixelWidth() const {
    int width = 0;
    SDL_GL_GetDrawableSize(m_handles->window.get(), &width, nullptr);
    return width;
}

int Window::pixelHeight() const {
    int height = 0;
    SDL_GL_GetDrawableSize(m_handles->window.get(), nullptr, &height);
    return height;
}

void Window::Handle(const void* raw) {
    const SDL_Event& event = *static_cast<const SDL_Event*>(raw);
    int windowWidth = 1, windowHeight = 1;
    SDL_GetWindowSize(m_handles->window.get(), &windowWidth, &windowHeight);
    // The window counts from its top left in its own units; the screen from the bottom left in its pixels.
    const auto toScreen = [&](int x, int y) {
        return Vector2((x + 0.5f) * Screen::width() / std::max(windowWidth, 1),
                       (windowHeight - y - 0.5f) * Screen::height() / std::max(windowHeight, 1));
    };
    using Kind = PointerAction::Kind;
    switch (event.type) {
        case SDL_QUIT: m_closeRequested = true; break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (event.button.button != SDL_BUTTON_LEFT) break;
            Input::Post(
                {event.type == SDL_MOUSEBUTTONDOWN ? Kind::Down : Kind::Up, toScreen(event.button.x, event.button.y)});
            break;
        case SDL_MOUSEMOTION: Input::Post({Kind::Move, toScreen(event.motion.x, event.motion.y)}); break;
        case SDL_MOUSEWHEEL: {
            const float notches =
                event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -event.wheel.preciseY : event.wheel.preciseY;
            Input::PostWheel(notches, toScreen(event.wheel.mouseX, event.wheel.mouseY));
            break;
        }
        case SDL_WINDOWEVENT:
            switch (event.window.event) {
                case SDL_WINDOWEVENT_CLOSE: m_closeRequested = true; break;
                case SDL_WINDOWEVENT_LEAVE: Input::Post({Kind::Leave}); break;
                case SDL_WINDOWEVENT_FOCUS_GAINED: Frame::Focus(true); break;
                case SDL_WINDOWEVENT_FOCUS_LOST: Frame::Focus(false); break;
                // A minimised window is the desktop's form of a game sent to the background.
                case SDL_WINDOWEVENT_MINIMIZED: SetPaused(true); break;
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_MAXIMIZED: SetPaused(false); break;
                default: break;
            }
            break;
        default: break;
    }
}

void Window::SetPaused(bool paused) {
    if (paused == m_paused) return;
    m_paused = paused;
    Frame::Pause(paused);
}

}  // namespace Engine
