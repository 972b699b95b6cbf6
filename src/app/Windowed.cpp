#include <SDL.h>

#include "app/Game.h"
#include "app/SdlGamepad.h"
#include "app/SdlInput.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Gamepad.h"
#include "platform/engine/Log.h"
#include "platform/render/Window.h"

namespace sp {

int runWindowed(Engine& engine, Window& window) {
    SdlInput input(engine, window);
    SdlGamepad pad(Gamepad::of(engine));
    Uint64 last = SDL_GetPerformanceCounter();
    const double freq = static_cast<double>(SDL_GetPerformanceFrequency());
    while (!engine.app().quitRequested() && !stopSignalled()) {
        if (engine.time().frameCount > 0) pad.start();  // the first picture does not wait for it
        SDL_Event ev;
        while (SDL_PollEvent(&ev))
            if (!pad.handle(ev)) input.handle(ev);
        input.afterEvents();
        const bool minimised = (SDL_GetWindowFlags(window.sdlWindow()) & SDL_WINDOW_MINIMIZED) != 0;
        if (engine.inBackground() || minimised) {
            // Nothing runs in the background; come back exactly where we were.
            SDL_WaitEventTimeout(nullptr, 100);
            // Restarting the clock keeps paused time out of the next step; otherwise a minute
            // spent minimised would reach runFrame as 60 seconds.
            last = SDL_GetPerformanceCounter();
            continue;
        }
        const Uint64 now = SDL_GetPerformanceCounter();
        engine.runFrame(static_cast<double>(now - last) / freq);
        last = now;
    }
    engine.prefs().commit();
    return 0;
}

}  // namespace sp
