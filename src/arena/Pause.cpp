#include "arena/Pause.h"

#include <algorithm>
#include <cmath>

#include "arena/Crosshair.h"
#include "ids/GameIds.h"
#include "ids/SettingsOverlay.h"
#include "platform/camera/CameraBlur.h"
#include "platform/camera/LookSensitivity.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Gamepad.h"
#include "platform/kit/KitLookInput.h"
#include "platform/ui/PadFocus.h"

namespace sp {
namespace {

// The arena menu's hold on time, beside the app's own pause and any other owner's.
constexpr const char* kArenaPauseHold = "arena pause";

template <class T>
void enableOn(Engine& e, const char* tag, bool on) {
    if (SceneObject* o = e.findWithTag(tag))
        if (T* c = o->getComponent<T>()) c->setEnabled(on);
}

}  // namespace

Pause::Pause() {
    exposeMethod("menu_on", [this] { menu_on(); });
    exposeMethod("menu_off", [this] { menu_off(); });
}

std::function<void(Engine&, std::function<void()>)> Pause::openSettings;

Rect Pause::settingsRect(int w, int h) {
    return Rect{static_cast<float>(w / 2 - 140), static_cast<float>(h / 2 + 10), 280.f, 80.f};
}

Rect Pause::continueRect(int w, int h) {
    return Rect{static_cast<float>(w / 2 - 140), static_cast<float>(h / 2 - 150), 280.f, 80.f};
}

Rect Pause::menuRect(int w, int h) {
    return Rect{static_cast<float>(w / 2 - 140), static_cast<float>(h / 2 - 85), 280.f, 80.f};
}

void Pause::setCursor(bool shown) {
    cursorShown_ = shown;
    // On a desktop the look holds the mouse (and hides the cursor) unless told to let it go.
    if (SceneObject* cam = engine().findWithTag("MainCamera"))
        if (auto* look = cam->getComponent<KitLookInput>()) look->captureMouse = !shown;
}

void Pause::start() {
    menu = false;
    engine().timeScale().release(kArenaPauseHold);
    setCursor(false);
}

void Pause::menu_on() {
    Engine& e = engine();
    enableOn<LookSensitivity>(e, "Player", false);
    enableOn<LookSensitivity>(e, "MainCamera", false);
    enableOn<Crosshair>(e, "MainCamera", false);
    enableOn<CameraBlur>(e, "MainCamera", true);
    if (SceneObject* w = weapons.get()) w->setActive(false);
    if (SceneObject* g = gui.get()) g->setActive(false);
    setCursor(true);
}

void Pause::menu_off() {
    restore();
    setCursor(false);
}

void Pause::restore() {
    Engine& e = engine();
    enableOn<LookSensitivity>(e, "Player", true);
    enableOn<LookSensitivity>(e, "MainCamera", true);
    enableOn<Crosshair>(e, "MainCamera", true);
    enableOn<CameraBlur>(e, "MainCamera", false);
    if (SceneObject* w = weapons.get()) w->setActive(true);
    if (SceneObject* g = gui.get()) g->setActive(true);
}

void Pause::setPaused(bool paused) {
    menu = paused;
    if (paused)
        engine().timeScale().hold(kArenaPauseHold);
    else
        engine().timeScale().release(kArenaPauseHold);
}

void Pause::update() {
    if (!engine().input().getButtonDown("Pause") || settingsOverlayOpen(engine())) return;
    padFocus_ = 0;
    if (menu) {
        setPaused(false);
        menu_off();
    } else {
        menu = true;
        menu_on();
        engine().timeScale().hold(kArenaPauseHold);
    }
}

void Pause::onApplicationPause(bool paused) {
    if (!paused || menu) return;
    menu = true;
    menu_on();
    engine().timeScale().hold(kArenaPauseHold);
}

int Pause::padStep() {
    Gamepad* pad = Gamepad::of(engine());
    if (!pad || !pad->inUse() || pad->playing()) {
        padHeld_ = 0;
        return 0;
    }
    int dir = 0;
    if (pad->button(PadButton::DpadUp)) dir = -1;
    if (pad->button(PadButton::DpadDown)) dir = 1;
    if (const vec2 st = pad->stick(false); dir == 0 && std::abs(st.y) > 0.5f && std::abs(st.y) > std::abs(st.x))
        dir = st.y > 0.f ? 1 : -1;
    // One step per push, and one more for each repeat time it stays pushed.
    if (dir == 0 || dir != padHeld_) {
        padHeld_ = dir;
        padRepeatIn_ = ui::PadFocus::kRepeat;
        return dir;
    }
    if ((padRepeatIn_ -= engine().time().unscaledDeltaTime) > 0.f) return 0;
    padRepeatIn_ = ui::PadFocus::kRepeat;
    return dir;
}

Rect Pause::drawnRect(int button, int w, int h) {
    // Continue and Menu answer in rectangles that overlap by 15 pixels (a tap there is Continue's);
    // they are drawn split at the middle of the overlap with a gap, so neither looks cut into.
    constexpr float kGap = 8.f;
    Rect r = button == 0 ? continueRect(w, h) : button == 1 ? menuRect(w, h) : settingsRect(w, h);
    const Rect c = continueRect(w, h), m = menuRect(w, h);
    const float split = (m.y + c.bottom()) * 0.5f;
    if (button == 0 && c.bottom() > m.y) r.h = split - kGap * 0.5f - r.y;
    if (button == 1 && c.bottom() > m.y) {
        r.h = r.bottom() - (split + kGap * 0.5f);
        r.y = split + kGap * 0.5f;
    }
    return r;
}

void Pause::onGUI() {
    gui::setSkin(customSkin);
    // The settings overlay takes the screen and the taps while it is up.
    if (!menu || settingsOverlayOpen(engine())) {
        padFocus_ = 0;
        return;
    }
    const int w = gui::screenWidth(), h = gui::screenHeight();
    const int count = openSettings ? 3 : 2;
    Gamepad* pad = Gamepad::of(engine());
    const bool padMenus = pad && pad->inUse() && !pad->playing();
    padFocus_ = std::clamp(padFocus_ + padStep(), 0, count - 1);
    const bool padPress = padMenus && pad->buttonDown(PadButton::A);
    const char* const names[] = {"Continue", "Menu", "Settings"};
    if (padMenus)
        if (ui::PadFocus* f = ui::PadFocus::of(engine()))
            f->reportGuiFocus(names[padFocus_], drawnRect(padFocus_, w, h).center());
    auto pressed = [&](int i, const Rect& hit) {
        const bool clicked = gui::button(hit, drawnRect(i, w, h), names[i], padMenus && padFocus_ == i);
        return clicked || (padPress && padFocus_ == i);
    };
    if (pressed(0, continueRect(w, h))) {
        setPaused(false);
        menu_off();
        return;
    }
    if (pressed(1, menuRect(w, h))) {
        setPaused(false);
        engine().loadScene(ids::kSplashScene);
        // The menu screens need the cursor, so it stays shown on the way out.
        restore();
        return;
    }
    if (openSettings && pressed(2, settingsRect(w, h))) openSettings(engine(), {});
}

}  // namespace sp
