// Turns SDL game controller events into the engine's gamepad: the first controller plugged in plays;
// another one takes over when it is unplugged.
#pragma once

#include <SDL.h>

namespace sp {

class Gamepad;

class SdlGamepad {
public:
    /// Does not start SDL's game controller subsystem yet: see start().
    explicit SdlGamepad(Gamepad* pad);
    ~SdlGamepad();
    SdlGamepad(const SdlGamepad&) = delete;
    SdlGamepad& operator=(const SdlGamepad&) = delete;

    /// Starts SDL's game controller subsystem and opens a controller that is already plugged in;
    /// later plugs arrive as events. Called by the loop once the first frame is up: enumerating
    /// the devices costs ~10 ms that the first picture need not wait for. Does nothing once started
    /// or while another thread is starting an SDL subsystem (try again next time).
    void start();
    bool started() const { return started_; }

    /// True when the event was a controller's.
    bool handle(const SDL_Event& e);

private:
    void open(int deviceIndex);
    void close();

    Gamepad* pad_;
    SDL_GameController* controller_ = nullptr;
    SDL_JoystickID id_ = -1;
    bool started_ = false;
    bool failed_ = false;
};

}  // namespace sp
