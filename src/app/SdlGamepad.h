// Turns SDL game controller events into the engine's gamepad: the first controller plugged in plays;
// another one takes over when it is unplugged.
#pragma once

#include <SDL.h>

namespace sp {

class Gamepad;

class SdlGamepad {
public:
    /// Starts SDL's game controller subsystem and opens a controller that is already plugged in.
    explicit SdlGamepad(Gamepad* pad);
    ~SdlGamepad();
    SdlGamepad(const SdlGamepad&) = delete;
    SdlGamepad& operator=(const SdlGamepad&) = delete;

    /// True when the event was a controller's.
    bool handle(const SDL_Event& e);

private:
    void open(int deviceIndex);
    void close();

    Gamepad* pad_;
    SDL_GameController* controller_ = nullptr;
    SDL_JoystickID id_ = -1;
    bool started_ = false;
};

}  // namespace sp
