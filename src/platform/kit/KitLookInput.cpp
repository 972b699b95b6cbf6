#include "platform/kit/KitLookInput.h"

#include <SDL.h>

#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/options/Settings.h"
#include "platform/render/scene/RenderSystem.h"

namespace sp {
namespace {
SDL_Window* missionWindow(Engine& e) {
    if (e.app().headless || e.inBackground()) return nullptr;
    RenderSystem* rs = RenderSystem::of(e);
    Window* w = rs ? rs->window() : nullptr;
    return w && w->isOpen() ? w->sdlWindow() : nullptr;
}
}  // namespace

void KitLookInput::lateUpdate() {
    Input& in = engine().input();
    const vec2 speed = Settings(engine()).look(LookDevice::Touch);
    const float assist = std::isfinite(assistScale) ? std::clamp(assistScale, 0.f, 1.f) : 1.f;
    const vec2 extra = std::isfinite(extra_.x) && std::isfinite(extra_.y) ? extra_ : vec2(0.f);
    extra_ = vec2(0.f);
    const float h = ((std::isfinite(horizontal) ? horizontal : 0.f) + extra.x) * assist;
    const float v = ((std::isfinite(vertical) ? vertical : 0.f) + extra.y) * assist * (speed.y / speed.x);
    in.setVirtualAxis("Mouse X", h * touchScale);
    in.setVirtualAxis("Mouse Y", -v * touchScale);  // dragging up looks up
    horizontal = vertical = 0.f;
}

void KitLookInput::update() {
    Engine& e = engine();
    Input& in = e.input();
    lookX_ = in.getAxis("Mouse X");
    lookY_ = in.getAxis("Mouse Y");

    // The mouse is held from the first click into the game view while the mission plays in a
    // focused window; a dialog, a pause or another window gets it back, and only a new click into
    // the game takes it again.
    if (captured_ && !SDL_GetRelativeMouseMode()) captured_ = false;  // let go by the app (an ad, focus)
    SDL_Window* w = missionWindow(e);
    const bool could = captureMouse && w && !e.app().isMobilePlatform() && !e.appPaused() && e.time().timeScale > 0.f;
    const bool may = could && SDL_GetKeyboardFocus() == w;
    const bool clickIntoGame = in.getMouseButtonDown(0) && in.pressTakesMouse() && !in.pointerOnUi(-1);
    setCapture(may && (captured_ || clickIntoGame));
    // Until the mouse is held, a click into the game only takes it: the first shot is never blind.
    // (Focus is left out: the click that focuses the window comes with its focus.)
    in.armClickToTakeMouse(could && !captured_);
}

void KitLookInput::setCapture(bool on) {
    if (on == captured_) return;
    captured_ = on;
    SDL_SetRelativeMouseMode(on ? SDL_TRUE : SDL_FALSE);
}

void KitLookInput::onDisable() {
    Input& in = engine().input();
    in.armClickToTakeMouse(false);
    in.setVirtualAxis("Mouse X", 0.f);
    in.setVirtualAxis("Mouse Y", 0.f);
    setCapture(false);
}

void KitLookInput::onDestroy() {
    engine().input().armClickToTakeMouse(false);
    setCapture(false);
}

}  // namespace sp
