// Turns SDL events into the engine's input, window and lifecycle events.
#pragma once

#include <SDL.h>

namespace sp {

class Engine;
class Window;

class SdlInput {
public:
    SdlInput(Engine& engine, Window& window);
    void handle(const SDL_Event& e);

private:
    Engine& engine_;
    Window& window_;
    bool wasRelative_ = false;
};

}  // namespace sp
