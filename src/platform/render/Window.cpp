#include "platform/render/Window.h"

#include "platform/engine/Log.h"

#include <SDL2/SDL.h>
#include "platform/render/GlApi_internal.h"

#include <cstdlib>
#include <cstring>
#include <thread>

#if defined(__linux__) && !defined(__EMSCRIPTEN__)
#include <dlfcn.h>
#define SP_PRELOAD_GL_DRIVER 1
#endif

#if defined(__SANITIZE_ADDRESS__) && !defined(__EMSCRIPTEN__)
#include <dlfcn.h>
#include <link.h>

#include <string>
#include <vector>
#endif

namespace sp {
namespace {

#if defined(__SANITIZE_ADDRESS__) && !defined(__EMSCRIPTEN__)
// A GL driver unloaded when its window goes takes its globals with it, and the leak check at exit
// then reports what only they pointed to, with no module name a suppression could match. Sanitized
// builds keep every library loaded by then mapped until the process ends.
void keepLoadedLibraries() {
    std::vector<std::string> names;
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void* out) {
            if (info->dlpi_name && *info->dlpi_name)
                static_cast<std::vector<std::string>*>(out)->push_back(info->dlpi_name);
            return 0;
        },
        &names);
    for (const std::string& name : names) dlopen(name.c_str(), RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
}
#else
void keepLoadedLibraries() {}
#endif

#ifdef SP_PRELOAD_GL_DRIVER
// The driver is loaded by asking a connection of our own for its GLX extensions; that connection
// stays open until the window's context exists, so the driver is never unloaded in between.
struct DriverPreload {
    std::thread thread;
    void* display = nullptr;
    int (*closeDisplay)(void*) = nullptr;
};
DriverPreload* g_preload = nullptr;

void finishPreload() {
    if (!g_preload) return;
    if (g_preload->thread.joinable()) g_preload->thread.join();
    if (g_preload->display && g_preload->closeDisplay) g_preload->closeDisplay(g_preload->display);
    delete g_preload;
    g_preload = nullptr;
}
#else
void finishPreload() {}
#endif

}  // namespace

void Window::preloadDriver() {
#ifdef SP_PRELOAD_GL_DRIVER
    if (g_preload || SDL_WasInit(SDL_INIT_VIDEO) != 0) return;
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    const char* display = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    const bool x11 = driver && *driver ? std::strcmp(driver, "x11") == 0 : !(wayland && *wayland);
    if (!x11 || !display || !*display) return;
    // Found by name, as SDL finds them: the game links neither, and a machine without them just
    // starts without the head start.
    void* x = dlopen("libX11.so.6", RTLD_NOW | RTLD_LOCAL | RTLD_NOLOAD);
    if (!x) x = dlopen("libX11.so.6", RTLD_NOW | RTLD_LOCAL);
    if (!x) return;
    using OpenDisplay = void* (*)(const char*);
    auto initThreads = reinterpret_cast<int (*)()>(dlsym(x, "XInitThreads"));
    auto openDisplay = reinterpret_cast<OpenDisplay>(dlsym(x, "XOpenDisplay"));
    auto defaultScreen = reinterpret_cast<int (*)(void*)>(dlsym(x, "XDefaultScreen"));
    auto closeDisplay = reinterpret_cast<int (*)(void*)>(dlsym(x, "XCloseDisplay"));
    if (!initThreads || !openDisplay || !defaultScreen || !closeDisplay || !initThreads()) return;
    g_preload = new DriverPreload;
    g_preload->closeDisplay = closeDisplay;
    g_preload->thread = std::thread([openDisplay, defaultScreen, p = g_preload] {
        void* gl = dlopen("libGL.so.1", RTLD_NOW | RTLD_GLOBAL);
        auto query = gl ? reinterpret_cast<const char* (*)(void*, int)>(dlsym(gl, "glXQueryExtensionsString")) : nullptr;
        if (!query) return;
        p->display = openDisplay(nullptr);
        if (p->display) query(p->display, defaultScreen(p->display));
    });
#endif
}

Window::~Window() { destroy(); }

bool Window::create(const WindowOptions& o) {
    // Whatever becomes of this window, the preload's own connection goes once it has been used.
    struct Finish {
        ~Finish() { finishPreload(); }
    } finish;
    destroy();
    if (o.offscreen) {
        if (SDL_WasInit(SDL_INIT_VIDEO) != 0) {
            const char* current = SDL_GetCurrentVideoDriver();
            if (!current || std::strcmp(current, "offscreen") != 0)
                logWarning("render: SDL video already runs on '", current ? current : "?",
                           "'; the offscreen driver cannot be chosen any more");
        } else {
            SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
        }
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        logError("render: SDL video could not start: ", SDL_GetError(),
                 " (no display? WindowOptions::offscreen or SDL_VIDEODRIVER=offscreen runs without one)");
        return false;
    }
    ownsVideo_ = true;
    if (o.onVideoStarted) o.onVideoStarted();

    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, o.gles ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, o.gles ? 0 : 3);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, o.depthBits);

    Uint32 flags = SDL_WINDOW_OPENGL;
    if (o.resizable) flags |= SDL_WINDOW_RESIZABLE;
    if (o.highDpi) flags |= SDL_WINDOW_ALLOW_HIGHDPI;
    if (o.hidden) flags |= SDL_WINDOW_HIDDEN;
    if (o.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    window_ = SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               o.width > 0 ? o.width : 1280, o.height > 0 ? o.height : 720, flags);
    if (!window_) {
        logError("render: could not create the window: ", SDL_GetError());
        destroy();
        return false;
    }
    context_ = SDL_GL_CreateContext(window_);
    if (!context_) {
        logError("render: could not create an OpenGL ", o.gles ? "ES 3.0" : "3.3 core", " context: ", SDL_GetError());
        destroy();
        return false;
    }
    if (SDL_GL_MakeCurrent(window_, context_) != 0) {
        logError("render: could not make the GL context current: ", SDL_GetError());
        destroy();
        return false;
    }
    keepLoadedLibraries();
    gles_ = o.gles;
    fullscreen_ = o.fullscreen;
    // Adaptive vsync first; not every driver has it, and the offscreen one has neither.
    if (o.vsync && SDL_GL_SetSwapInterval(-1) != 0) SDL_GL_SetSwapInterval(1);
    if (!o.vsync) SDL_GL_SetSwapInterval(0);
    const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    const char* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    logInfo("render: ", SDL_GetCurrentVideoDriver(), " window, GL ", version ? version : "?", " on ",
            renderer ? renderer : "?");
    return true;
}

// Each member is tested and then cleared, so this works after a partial create() and a second call
// does nothing.
void Window::destroy() {
    if (context_) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
    context_ = nullptr;
    if (window_) SDL_DestroyWindow(window_);
    window_ = nullptr;
    if (ownsVideo_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    ownsVideo_ = false;
}

glm::ivec2 Window::size() const {
    int w = 0, h = 0;
    if (window_) SDL_GetWindowSize(window_, &w, &h);
    return {w, h};
}

glm::ivec2 Window::drawableSize() const {
    int w = 0, h = 0;
    if (window_) SDL_GL_GetDrawableSize(window_, &w, &h);
    return {w, h};
}

void Window::setTitle(const std::string& title) {
    if (window_) SDL_SetWindowTitle(window_, title.c_str());
}

void Window::toggleFullscreen() {
    if (!window_) return;
    const bool want = !fullscreen_;
    if (SDL_SetWindowFullscreen(window_, want ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        logWarning("render: fullscreen switch failed: ", SDL_GetError());
        return;
    }
    // Recorded only after SDL accepted the switch. After a failure the flag keeps its old value
    // and the next call tries the same change again.
    fullscreen_ = want;
}

bool Window::makeCurrent() {
    if (!isOpen()) return false;
    if (SDL_GL_MakeCurrent(window_, static_cast<SDL_GLContext>(context_)) != 0) {
        logError("render: could not make the GL context current: ", SDL_GetError());
        return false;
    }
    return true;
}

void Window::swap() {
    if (window_ && context_) SDL_GL_SwapWindow(window_);
}

}  // namespace sp
