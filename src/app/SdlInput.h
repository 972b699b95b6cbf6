// Turns SDL events into the engine's input, window and lifecycle events.
#pragma once

#include <SDL.h>

namespace sp {

class Engine;

class SdlInput {
public:
    SdlInput(Engine& engine, SDL_Window* window);
    void handle(const SDL_Event& e);
    bool inBackground() const;

private:
    Engine& engine_;
    SDL_Window* window_;
};

}  // namespace sp
