#include <SDL.h>

#include "app/Game.h"
#include "app/SdlInput.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"

namespace sp {

int runWindowed(Engine& engine, const Options& o) {
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");  // touches arrive as fingers only
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        logError("no window could be opened: ", SDL_GetError(), " (try --headless)");
        return 1;
    }
    SDL_Window* window = SDL_CreateWindow("Strikepoint", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                          o.screenWidth, o.screenHeight, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window) {
        logError("no window could be opened: ", SDL_GetError());
        SDL_Quit();
        return 1;
    }
    SdlInput input(engine, window);
    Uint64 last = SDL_GetPerformanceCounter();
    const double freq = static_cast<double>(SDL_GetPerformanceFrequency());
    while (!engine.app().quitRequested() && !stopSignalled()) {
        SDL_Event ev;
        while (SDL_PollEvent(&ev)) input.handle(ev);
        if (input.inBackground()) {
            SDL_WaitEventTimeout(nullptr, 100);
            last = SDL_GetPerformanceCounter();
            continue;
        }
        const Uint64 now = SDL_GetPerformanceCounter();
        engine.runFrame(static_cast<double>(now - last) / freq);
        last = now;
        SDL_Delay(1);
    }
    engine.prefs().commit();
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}

}  // namespace sp
