#include "arena/Pause.h"

#include "arena/Crosshair.h"
#include "platform/camera/CameraBlur.h"
#include "platform/camera/LookSensitivity.h"
#include "platform/engine/Engine.h"
#include "platform/kit/KitLookInput.h"
#include "platform/engine/Settings.h"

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

void Pause::onGUI() {
    gui::setSkin(customSkin);
    // The settings overlay takes the screen and the taps while it is up.
    if (!menu || settingsOverlayOpen(engine())) return;
    const int w = gui::screenWidth(), h = gui::screenHeight();
    // The two buttons overlap by 15 pixels; a tap there answers to Continue alone.
    if (gui::button(continueRect(w, h), "Continue")) {
        setPaused(false);
        menu_off();
        return;
    }
    if (gui::button(menuRect(w, h), "Menu")) {
        setPaused(false);
        engine().loadScene(kExitScene);
        // The menu screens need the cursor, so it stays shown on the way out.
        restore();
        return;
    }
    if (openSettings && gui::button(settingsRect(w, h), "Settings")) openSettings(engine(), {});
}

}  // namespace sp
