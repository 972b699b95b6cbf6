// Connects the player's options to the platform each frame: mouse look speed, master volume and
// mute (and the store's "audio" sound switch), fullscreen, the frame cap, the FPS readout and the
// render quality. The one place where options meet the backends.
#pragma once

#include <SDL.h>

#include <optional>

#include "platform/engine/System.h"
#include "platform/options/Settings.h"
#include "platform/render/GlRenderer.h"
#include "platform/render/RenderSettings.h"

namespace sp {

class Engine;
class Window;
struct RendererOptions;

/// How the renderer is made for a quality (anti-aliasing is chosen when it is created).
RendererOptions rendererOptionsFor(const RenderQuality& quality);
/// The renderer settings the options ask for, over the SP_AA / SP_SHADOWS overrides.
RenderSettings renderSettingsFor(const RenderQuality& quality);

class OptionsApplier : public System {
public:
    SystemPhase phase() const override { return SystemPhase::Render; }
    /// window may be null (headless): no fullscreen, no frame cap.
    OptionsApplier(Engine& engine, Window* window);
    static OptionsApplier* of(const Engine& engine);

    void beginFrame() override;
    void render() override;
    void endFrame() override;

    /// The quality last handed to the renderer.
    const RenderQuality& renderQuality() const { return quality_; }
    /// Frames per second over the last half second of real time.
    float fps() const { return fps_; }
    /// The render scale the automatic detail holds now, from the time frames take to make.
    float autoRenderScale() const { return autoScale_; }
    /// Off for driven runs: their frames wait on commands, and their pictures must not depend on
    /// the machine's speed. The render scale then stays at 1 unless the detail option says otherwise.
    void setAutoRenderScale(bool on) { autoScaleOn_ = on; }

private:
    void applyFullscreen(const Settings& s);
    void applyRenderQuality(const RenderQuality& q);
    void followFrameTime(double seconds);

    Engine& engine_;
    Window* window_;
    RenderQuality quality_;
    bool qualityKnown_ = false;
    std::optional<bool> fullscreenShown_;
    Uint64 frameStart_ = 0;
    double fpsTime_ = 0.0;
    int fpsFrames_ = 0;
    float fps_ = 0.f;
    // The automatic render scale: frame-making time (the cap's sleep left out) over the last second.
    float autoScale_ = 1.f;
    bool autoScaleOn_ = true;
    double workTime_ = 0.0;
    int workFrames_ = 0;
};

}  // namespace sp
