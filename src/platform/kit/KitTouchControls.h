// On-screen controls for touch screens: a move stick, buttons that press the game's named input
// buttons, and a look pad over the right half of the screen. The HUD layout is content's; these
// are the behaviours its elements carry.
#pragma once

#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Ref.h"
#include "platform/ui/PointerReceiver.h"

namespace sp {

class KitLookInput;
class KitPlayer;

namespace ui {
class Graphic;
class RectTransform;
}  // namespace ui

/// The move stick: a finger dragged from the stick's centre sets the "Horizontal" and "Vertical"
/// axes (right and up positive, length at most 1) until it lifts. With a base, the stick floats:
/// a press anywhere on this element brings the base under the thumb, and it goes home on release.
class KitTouchStick : public Component, public ui::PointerReceiver {
public:
    /// Canvas units from the centre to full deflection.
    float radius = 80.f;
    /// Moves with the finger, inside the radius.
    Ref<ui::RectTransform> knob;
    /// The floating stick's visible base (on this element when empty: a fixed stick).
    Ref<ui::RectTransform> base;

    vec2 value() const { return value_; }
    bool held() const { return pointer_ != kNone; }

    void onPointerDown(const PointerEvent& e) override;
    void onPointerDrag(const PointerEvent& e) override;
    void onPointerUp(const PointerEvent& e) override;
    void onDisable() override;

private:
    static constexpr int kNone = -1000;
    void follow(vec2 screen);
    void release();
    int pointer_ = kNone;
    vec2 value_{0.f};
};

/// A held control for a named input button ("Attack", "Aim", "Reload", "Grenade", "Jump", "Pause",
/// or the armory's switch button): pressing it presses the button, lifting releases it. A toggle
/// presses on one tap and releases on the next (aiming on a phone). With a look input, a finger
/// dragged while holding it also turns the view (fire and aim with one thumb).
struct OptionKey;

class KitTouchButton : public Component, public ui::PointerReceiver {
public:
    std::string button;
    bool toggle = false;
    /// When set, the option (1: toggle, 0: hold) decides in place of `toggle`, read at each press.
    const OptionKey* toggleOption = nullptr;
    Ref<KitLookInput> look;
    /// Tinted while the button is down.
    Ref<ui::Graphic> graphic;
    vec4 downTint{0.7f, 0.7f, 0.7f, 1.f};

    bool down() const { return down_; }

    void onPointerDown(const PointerEvent& e) override;
    void onPointerDrag(const PointerEvent& e) override;
    void onPointerUp(const PointerEvent& e) override;
    void onDisable() override;

private:
    void set(bool down);
    bool down_ = false;
    int pointer_ = -1000;
    vec2 last_{0.f};
};

/// Turns the view by one finger dragged over it: its movement goes into the look values of a
/// KitLookInput. Mouse presses are left to the mouse look.
class KitTouchLookPad : public Component, public ui::PointerReceiver {
public:
    Ref<KitLookInput> look{"look"};
    /// Look values per pixel moved (higher turns faster).
    float sensitivity = 1.f;

    bool dragging() const { return pointer_ != kNone; }

    void onPointerDown(const PointerEvent& e) override;
    void onPointerDrag(const PointerEvent& e) override;
    void onPointerUp(const PointerEvent& e) override;
    bool leavesPressToGame(const PointerEvent& e) const override { return e.pointerId < 0; }
    void onDisable() override { pointer_ = kNone; }

private:
    static constexpr int kNone = -1000;
    int pointer_ = kNone;
    vec2 last_{0.f};
};

/// The touch HUD's root: shows the controls on touch screens while the player lives, and lets the
/// game take over the look with its own pad.
class KitTouchControls : public Component {
public:
    /// The object holding the stick and buttons; shown and hidden as a whole.
    Ref<SceneObject> controls{"controls"};
    Ref<SceneObject> lookPad;
    Ref<KitPlayer> player;
    /// Shows the controls even where no touch was seen yet (tests, the editor).
    bool alwaysShow = false;
    /// The floating stick's zone: the thumb's half of the screen, mirrored for the left-handed.
    Ref<ui::RectTransform> stickZone;

    /// Off hands the look to another component (the game's own look pad); on by default.
    void setLookPadEnabled(bool on);
    bool lookPadEnabled() const { return lookPadOn_; }
    bool shown() const { return shown_; }

    void start() override;
    void update() override;
    /// Fades the controls to the player's opacity and puts the stick's zone on the thumb's side.
    void lateUpdate() override;

private:
    void show(bool on);
    bool lookPadOn_ = true;
    bool shown_ = true;
    bool first_ = true;
};

}  // namespace sp
