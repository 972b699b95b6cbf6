#include "app/OptionsApplier.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

EM_JS(void, sp_web_want_fullscreen, (int on), {
    if (Module.spFullscreen) Module.spFullscreen(on);
});
#endif

#include "ids/GameIds.h"
#include "platform/audio/scene/AudioSystem.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/render/GlRenderer.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/Window.h"
#include "platform/render/scene/RenderSystem.h"
#include "platform/ui/gui/ImmediateGui.h"

#include <algorithm>

namespace sp {
RenderSettings renderSettingsFor(const RenderQuality& quality) {
    // SP_AA / SP_SHADOWS still override for testing; "on" keeps the renderer's own pick, which is
    // multisampling on a GPU and none on a software renderer, where it would cost most of the frame.
    RenderSettings r = RenderSettings::fromEnvironment();
    if (!quality.antiAliasing) r.antiAliasing = AntiAliasing::Off;
    r.shadows = r.shadows && quality.shadows;
    // The cheaper shadows and fewer lamps come only with the lowest detail the player picks.
    if (quality.detail >= 2) r.renderScale = 0.75f;
    if (quality.detail == 3) {
        r.shadowMapSize = 512;
        r.maxPointLights = 4;
    }
    return r;
}

RendererOptions rendererOptionsFor(const RenderQuality& quality) {
    RendererOptions o;
    o.settings = renderSettingsFor(quality);
    return o;
}

OptionsApplier::OptionsApplier(Engine& engine, Window* window) : engine_(engine), window_(window) {}

OptionsApplier* OptionsApplier::of(const Engine& engine) { return engine.system<OptionsApplier>(); }

void OptionsApplier::beginFrame() {
    const Settings s(engine_);
    engine_.input().mouseLookScale = s.look(LookDevice::Mouse);
    if (AudioSystem* audio = AudioSystem::of(engine_)) audio->mixer().setMasterVolume(s.volume());
    // Writing what the key already holds costs nothing, so a fresh store is audible from the first
    // frame on and the switch follows the mute at once.
    engine_.prefs().setInt(ids::kAudio, s.flag(opt::kMute) ? 0 : 1);
    applyFullscreen(s);
    if (ImmediateGui* g = ImmediateGui::of(engine_)) g->drawEveryFrame = s.flag(opt::kShowFps);
    const RenderQuality q = s.renderQuality();
    if (!qualityKnown_ || !(q == quality_)) applyRenderQuality(q);
}

void OptionsApplier::applyFullscreen(const Settings& s) {
#ifdef __EMSCRIPTEN__
    // The page asks the browser, which wants a tap for it: the option says whether to ask.
    const bool want = s.flag(opt::kFullscreen);
    if (fullscreenShown_ != want) sp_web_want_fullscreen(want ? 1 : 0);
    fullscreenShown_ = want;
#else
    if (!window_ || !window_->isOpen() || engine_.app().isMobilePlatform()) return;
    // F11 switches the window by itself; the option follows it, and a changed option switches it.
    if (fullscreenShown_ && *fullscreenShown_ != window_->fullscreen()) {
        Settings(engine_).setFlag(opt::kFullscreen, window_->fullscreen());
    } else if (s.flag(opt::kFullscreen) != window_->fullscreen()) {
        window_->toggleFullscreen();
    }
    fullscreenShown_ = window_->fullscreen();
#endif
}

void OptionsApplier::applyRenderQuality(const RenderQuality& q) {
    if (qualityKnown_)
        logInfo("render quality: shadows ", q.shadows ? "on" : "off", ", anti-aliasing ", q.antiAliasing ? "on" : "off",
                ", detail ", q.detail);
    quality_ = q;
    qualityKnown_ = true;
    // The renderer takes both while it runs; new render targets come with the next frame.
    if (RenderSystem* rs = RenderSystem::of(engine_)) {
        RenderSettings r = rs->renderer().settings();
        const RenderSettings wanted = renderSettingsFor(q);
        r.antiAliasing = wanted.antiAliasing;
        r.shadows = wanted.shadows;
        r.shadowMapSize = wanted.shadowMapSize;
        r.maxPointLights = wanted.maxPointLights;
        r.renderScale = q.detail == 0 ? autoScale_ : wanted.renderScale;
        rs->renderer().setSettings(r);
    }
}

void OptionsApplier::followFrameTime(double seconds) {
    // A load or a stall is not the renderer's pace.
    if (!autoScaleOn_ || seconds > 0.25) return;
    workTime_ += seconds;
    if (++workFrames_ < 60) return;
    const double mean = workTime_ / workFrames_;
    workTime_ = 0.0;
    workFrames_ = 0;
    // Under 50 frames a second the 3D view gives up an eighth of its size a side, down to a half;
    // well over 80 it takes it back. The gap between keeps it from see-sawing.
    const float before = autoScale_;
    if (mean > 1.0 / 50.0)
        autoScale_ = std::max(0.5f, autoScale_ - 0.125f);
    else if (mean < 1.0 / 80.0)
        autoScale_ = std::min(1.f, autoScale_ + 0.125f);
    if (autoScale_ == before || quality_.detail != 0) return;
    if (RenderSystem* rs = RenderSystem::of(engine_)) {
        RenderSettings r = rs->renderer().settings();
        r.renderScale = autoScale_;
        rs->renderer().setSettings(r);
        logInfo("render scale ", autoScale_, " for a frame time of ", mean * 1000.0, " ms");
    }
}

void OptionsApplier::render() {
    fpsTime_ += engine_.time().unscaledDeltaTime;
    ++fpsFrames_;
    if (fpsTime_ >= 0.5) {
        fps_ = static_cast<float>(fpsFrames_ / fpsTime_);
        fpsTime_ = 0.0;
        fpsFrames_ = 0;
    }
    ImmediateGui* g = ImmediateGui::of(engine_);
    // Nothing until the first half second has been measured.
    if (!g || !g->inPass() || !Settings(engine_).flag(opt::kShowFps) || fps_ <= 0.f) return;
    // The bottom-left corner, under the move stick: every HUD keeps its readouts along the top.
    const float h = static_cast<float>(gui::screenHeight());
    gui::label(Rect{8.f, h - 26.f, 120.f, 24.f}, concat(static_cast<int>(fps_ + 0.5f), " FPS"));
}

void OptionsApplier::endFrame() {
    if (!window_ || engine_.app().headless) return;
    const int cap = Settings(engine_).frameCap();
    const Uint64 freq = SDL_GetPerformanceFrequency();
    if (frameStart_ != 0)
        followFrameTime(static_cast<double>(SDL_GetPerformanceCounter() - frameStart_) / static_cast<double>(freq));
    if (cap > 0 && frameStart_ != 0) {
        const Uint64 due = frameStart_ + freq / static_cast<Uint64>(cap);
        // Sleep most of the wait, then spin the last millisecond for an even pace.
        for (Uint64 now = SDL_GetPerformanceCounter(); now < due; now = SDL_GetPerformanceCounter()) {
            const Uint64 left = (due - now) * 1000 / freq;
            if (left > 1) SDL_Delay(static_cast<Uint32>(left - 1));
        }
    }
    frameStart_ = SDL_GetPerformanceCounter();
}

}  // namespace sp
