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
    /// After a batch of events: a paused app (an ad, no focus) gives the pointer back so the player
    /// can use the card or another window.
    void afterEvents();

private:
    Engine& engine_;
    Window& window_;
    bool wasRelative_ = false;
};

}  // namespace sp
