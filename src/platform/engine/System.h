// Engine systems are the servers' adapters (physics, render, audio, UI, tweens): the engine calls
// them at fixed points of the frame. While the app is paused only beginFrame, render and afterGui run.
#pragma once

namespace sp {

class Engine;

/// Where a system's hooks run among the others': at each hook the engine calls the systems by phase,
/// and within a phase in the order they were added.
enum class SystemPhase {
    Input,       ///< devices and pointers: what the frame's components read
    Simulation,  ///< physics, animation, navigation, the ad networks' clocks
    Late,        ///< what follows the scene's steps: tweens, sound
    Gui,         ///< the canvas and the immediate GUI, which end their frame before it is drawn
    Render,      ///< what is drawn and the window's settings
};

class System {
public:
    virtual ~System() = default;
    virtual SystemPhase phase() const { return SystemPhase::Simulation; }
    /// Start of a frame, after input was applied.
    virtual void beginFrame() {}
    /// Once per fixed step, after the components' fixed steps (physics and contacts go here).
    virtual void fixedStep(float dt) { (void)dt; }
    /// After the per-frame steps, delayed calls and routines, before the late-frame steps
    /// (animation goes here, so late steps can adjust what it posed); dt is scaled game time.
    virtual void animate(float dt) { (void)dt; }
    /// After the late-frame steps (tweens go here); dt is scaled game time.
    virtual void lateFrame(float dt) { (void)dt; }
    /// Rendering: before and after the components' immediate-mode GUI steps.
    virtual void render() {}
    virtual void afterGui() {}
    /// End of the frame, after removals and any scene load.
    virtual void endFrame() {}
    /// Right before the objects of the current scene are removed by a load.
    virtual void sceneUnloading() {}
    /// Right after a scene was built and its creation steps ran.
    virtual void sceneLoaded(int index) { (void)index; }
    /// The app's pause begins (true) or ends (false), whatever its cause.
    virtual void paused(bool on) { (void)on; }
};

}  // namespace sp
