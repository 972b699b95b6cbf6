// The game window and its GL context. Event pumping belongs to the app loop, which polls SDL
// itself; this only creates, resizes and presents.
#pragma once

#include <glm/glm.hpp>

#include <functional>
#include <string>

struct SDL_Window;

namespace sp {

struct WindowOptions {
    std::string title = "Strikepoint";
    int width = 1280, height = 720;  ///< window size in screen units (not pixels on high-DPI screens)
    bool resizable = true;
    bool highDpi = true;
    bool fullscreen = false;  ///< desktop fullscreen
    bool vsync = true;
    bool hidden = false;  ///< never shown (tests, headless screenshots)
    /// Uses SDL's "offscreen" video driver (EGL, no display needed) by setting SDL_VIDEODRIVER
    /// before SDL video starts. It only takes effect if SDL video is not running yet. Tests and
    /// headless screenshot checks use it; a plain SDL_VIDEODRIVER=offscreen in the environment
    /// does the same for the game.
    bool offscreen = false;
    /// OpenGL ES 3.0 context instead of desktop GL 3.3 core (phones; on desktop, to check shaders).
    bool gles = false;
    /// Without multisampling or blur the renderer draws its 3D views straight into the window,
    /// with this depth. A software driver allocates it on first use only, so 2D screens never pay.
    int depthBits = 24;
    /// Runs once SDL video is up, before the window and the GL driver load. Start other threads
    /// here rather than earlier: while SDL video starts, libX11 reads the input method's tables a
    /// character at a time, and with a second thread alive each character takes a lock. (The
    /// driver's preload is the exception: the lock costs SDL 10-15 ms, the driver's load it
    /// overlaps is three times that.)
    std::function<void()> onVideoStarted;
};

class Window {
public:
    /// Loads the system's GL driver on a second thread while SDL video starts, so create() finds it
    /// loaded: on X11 the driver and its shader compiler are tens of milliseconds of a start, most
    /// of it linking. Call it first thing, before SDL starts; the next create() takes it up.
    /// Nothing happens where SDL would not pick X11, or without a display.
    static void preloadDriver();

    Window() = default;
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    /// Opens the window and makes its GL context current. False with an error line (SDL's reason
    /// included) when video, the window or the context cannot be had; never throws.
    bool create(const WindowOptions& options = {});
    void destroy();
    bool isOpen() const { return window_ != nullptr && context_ != nullptr; }

    SDL_Window* sdlWindow() const { return window_; }
    void* glContext() const { return context_; }
    bool gles() const { return gles_; }

    /// Size in screen units (what mouse coordinates use).
    glm::ivec2 size() const;
    /// Size of the GL drawable in pixels (bigger than size() on high-DPI screens).
    glm::ivec2 drawableSize() const;
    void setTitle(const std::string& title);
    /// Switches between windowed and desktop fullscreen (bound to F11 by the app).
    void toggleFullscreen();
    bool fullscreen() const { return fullscreen_; }
    /// Makes this window's GL context current again (after another context was used).
    bool makeCurrent();
    /// Presents the frame; blocks for vsync when it is on.
    void swap();

private:
    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    bool fullscreen_ = false;
    bool gles_ = false;
    bool ownsVideo_ = false;
};

}  // namespace sp
