// The engine's clocks. Game time is scaled by timeScale; real time is not.
#pragma once

#include <cstdint>

namespace sp {

struct Time {
    /// Seconds of game time this frame (fixedDeltaTime inside a fixed step).
    float deltaTime = 0.f;
    /// Seconds of real time this frame.
    float unscaledDeltaTime = 0.f;
    /// 0 stops game time, fixed steps and timed waits; frame waits and real time go on. Read it
    /// here; stop and start time through Engine::timeScale(), which owns it.
    float timeScale = 1.f;
    /// Length of one fixed (physics) step, in seconds of game time.
    float fixedDeltaTime = 0.02f;
    /// Seconds of game time since start, at the beginning of this frame.
    double time = 0.0;
    /// Seconds of real time since start.
    double unscaledTime = 0.0;
    /// Seconds of game time since the active scene was loaded.
    double timeSinceLevelLoad = 0.0;
    uint64_t frameCount = 0;
    bool inFixedStep = false;
};

}  // namespace sp
