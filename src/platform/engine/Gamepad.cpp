#include "platform/engine/Gamepad.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"

namespace sp {
namespace {

constexpr const char* kButtonNames[] = {"a",
                                        "b",
                                        "x",
                                        "y",
                                        "back",
                                        "guide",
                                        "start",
                                        "leftstick",
                                        "rightstick",
                                        "leftshoulder",
                                        "rightshoulder",
                                        "dpup",
                                        "dpdown",
                                        "dpleft",
                                        "dpright"};
constexpr const char* kAxisNames[] = {"leftx", "lefty", "rightx", "righty", "lefttrigger", "righttrigger"};
// This catches a missing or extra name, but not two names in the wrong order.
static_assert(std::size(kButtonNames) == static_cast<size_t>(PadButton::Count));
static_assert(std::size(kAxisNames) == static_cast<size_t>(PadAxis::Count));

// The desktop's pause and back key: the pad's Start and B reach whatever it reaches.
constexpr const char* kBackKey = "escape";

// Cuts out the dead zone and stretches the rest back to the full range, keeping the sign: with a
// zone of 0.2, 0.2 gives 0, 0.6 gives 0.5 and -1 gives -1.
float shaped(float v) {
    const float a = std::fabs(v);
    if (a <= Gamepad::kDeadZone) return 0.f;
    return std::copysign((a - Gamepad::kDeadZone) / (1.f - Gamepad::kDeadZone), v);
}

}  // namespace

// The match is exact and case-sensitive; out is left untouched when nothing matches.
bool padButtonFromName(const std::string& name, PadButton& out) {
    for (size_t i = 0; i < std::size(kButtonNames); ++i)
        if (name == kButtonNames[i]) {
            out = static_cast<PadButton>(i);
            return true;
        }
    return false;
}

bool padAxisFromName(const std::string& name, PadAxis& out) {
    for (size_t i = 0; i < std::size(kAxisNames); ++i)
        if (name == kAxisNames[i]) {
            out = static_cast<PadAxis>(i);
            return true;
        }
    return false;
}

Gamepad::Gamepad(Engine& engine) : engine_(engine) {}

Gamepad* Gamepad::of(const Engine& engine) { return engine.system<Gamepad>(); }

void Gamepad::queueButton(PadButton b, bool down) {
    // The value later indexes held_, down_ and up_, so Count and anything above it must not get
    // into the queue.
    if (b >= PadButton::Count) return;
    queued_.push_back({Event::Kind::Button, static_cast<int>(b), down ? 1.f : 0.f, {}});
}

void Gamepad::queueAxis(PadAxis a, float value) {
    // NaN has to be refused here, since std::clamp would let it through to the axes.
    if (a >= PadAxis::Count || !std::isfinite(value)) return;
    const bool trigger = a == PadAxis::LeftTrigger || a == PadAxis::RightTrigger;
    queued_.push_back({Event::Kind::Axis, static_cast<int>(a), std::clamp(value, trigger ? 0.f : -1.f, 1.f), {}});
}

void Gamepad::queueConnected(bool connected, std::string name) {
    queued_.push_back({Event::Kind::Connect, 0, connected ? 1.f : 0.f, std::move(name)});
    // The last call before the next frame wins, which is what connectedNextFrame reports until
    // beginFrame applies the queue.
    pendingConnect_ = connected;
}

vec2 Gamepad::stick(bool right) const {
    const vec2 raw = right ? vec2(axis(PadAxis::RightX), axis(PadAxis::RightY))
                           : vec2(axis(PadAxis::LeftX), axis(PadAxis::LeftY));
    vec2 v(shaped(raw.x), shaped(raw.y));
    // Each axis is shaped by itself, so a full diagonal of (1, 1) has length 1.41; it is cut to
    // about (0.71, 0.71) to be no faster than straight ahead.
    if (glm::length(v) > 1.f) v = glm::normalize(v);
    return v;
}

void Gamepad::beginFrame() {
    down_.fill(false);
    up_.fill(false);
    std::vector<Event> events;
    events.swap(queued_);
    pendingConnect_.reset();
    for (const Event& e : events) {
        switch (e.kind) {
            case Event::Kind::Button: {
                const size_t i = static_cast<size_t>(e.which);
                const bool on = e.value > 0.5f;
                if (on && !held_[i]) down_[i] = true;
                if (!on && held_[i]) up_[i] = true;
                held_[i] = on;
                if (on) inUse_ = true;
                break;
            }
            case Event::Kind::Axis:
                axes_[static_cast<size_t>(e.which)] = e.value;
                if (std::fabs(e.value) > kDeadZone) inUse_ = true;
                break;
            case Event::Kind::Connect:
                if (e.value > 0.5f) {
                    connected_ = true;
                    name_ = e.name;
                    logInfo("gamepad connected: ", name_.empty() ? "(unnamed)" : name_);
                } else {
                    logInfo("gamepad disconnected");
                    connected_ = false;
                    held_.fill(false);
                    axes_.fill(0.f);
                    inUse_ = false;
                }
                break;
        }
    }
    // A touch or a mouse press hands the screen back to the pointer.
    const Input& in = engine_.input();
    if (in.getMouseButtonDown(0) || in.getMouseButtonDown(1)) inUse_ = false;
    for (const Touch& t : in.touches())
        if (t.phase == TouchPhase::Began) inUse_ = false;

    playing_ = claimed_ && !yielded_;
    claimed_ = yielded_ = false;
    // Start is the pause key whether the game plays or a menu (the pause dialog among them) is up.
    if (buttonDown(PadButton::Start)) {
        engine_.input().queue({InputEvent::Kind::KeyDown, kBackKey});
        engine_.input().queue({InputEvent::Kind::KeyUp, kBackKey});
    }
    if (playing_) {
        applyPlay();
    } else {
        releasePlay();
        if (buttonDown(PadButton::B)) {
            engine_.input().queue({InputEvent::Kind::KeyDown, kBackKey});
            engine_.input().queue({InputEvent::Kind::KeyUp, kBackKey});
        }
    }
}

void Gamepad::press(const std::string& named, bool down) {
    if (named.empty()) return;
    // Only changes are sent: applyPlay calls this every frame with the current state, and pressed_
    // tells whether Input already knows. An empty name leaves the action unbound.
    const bool held = std::find(pressed_.begin(), pressed_.end(), named) != pressed_.end();
    if (down == held) return;
    InputEvent e{down ? InputEvent::Kind::ButtonDown : InputEvent::Kind::ButtonUp};
    e.name = named;
    engine_.input().queue(e);
    if (down)
        pressed_.push_back(named);
    else
        std::erase(pressed_, named);
}

void Gamepad::applyPlay() {
    Input& in = engine_.input();
    // Named buttons go through the input queue, so they are seen from the next frame on like any
    // other virtual press.
    const bool shouldersSwitch = !bindings.nextWeapon.empty() || !bindings.previousWeapon.empty();
    const bool rb = button(PadButton::RightShoulder) && !shouldersSwitch;
    const bool lb = button(PadButton::LeftShoulder) && !shouldersSwitch;
    press(bindings.fire, axis(PadAxis::RightTrigger) > kTriggerPress || rb);
    press(bindings.aim, axis(PadAxis::LeftTrigger) > kTriggerPress || lb);
    press(bindings.reload, button(PadButton::X));
    press(bindings.grenade, button(PadButton::B));
    press(bindings.jump, button(PadButton::A));
    // Y and the right shoulder may name the same button; it is held while either is.
    const bool next = shouldersSwitch && button(PadButton::RightShoulder);
    if (bindings.nextWeapon == bindings.switchWeapon) {
        press(bindings.switchWeapon, button(PadButton::Y) || next);
    } else {
        press(bindings.switchWeapon, button(PadButton::Y));
        press(bindings.nextWeapon, next);
    }
    press(bindings.previousWeapon, shouldersSwitch && button(PadButton::LeftShoulder));
    // The stick only writes while it is off centre (and once more to let go), so the touch stick
    // keeps the axes when the pad rests.
    const vec2 m = stick(false);
    const bool moving = m != vec2(0.f);
    if (moving || moving_) {
        in.setVirtualAxis("Horizontal", m.x);
        in.setVirtualAxis("Vertical", -m.y);  // pushing up walks forward
    }
    moving_ = moving;
}

void Gamepad::releasePlay() {
    // Loops over a copy, because press removes names from pressed_.
    for (const std::string& n : std::vector<std::string>(pressed_)) press(n, false);
    if (moving_) {
        Input& in = engine_.input();
        in.setVirtualAxis("Horizontal", 0.f);
        in.setVirtualAxis("Vertical", 0.f);
        moving_ = false;
    }
}

void Gamepad::sceneLoaded(int) {
    releasePlay();
    bindings = PadBindings{};
}

}  // namespace sp
