// The game controller: buttons and axes by SDL's game controller names, fed by SDL (hot-plugged) or
// by the drive protocol, applied at the start of the next frame like the rest of the input. Turns
// the pad into the game's named buttons and move axes while playing; menus read it for focus.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/Math.h"
#include "platform/engine/System.h"

namespace sp {

class Engine;

enum class PadButton {
    A,
    B,
    X,
    Y,
    Back,
    Guide,
    Start,
    LeftStick,
    RightStick,
    LeftShoulder,
    RightShoulder,
    DpadUp,
    DpadDown,
    DpadLeft,
    DpadRight,
    Count
};
enum class PadAxis { LeftX, LeftY, RightX, RightY, LeftTrigger, RightTrigger, Count };

/// "a", "b", "x", "y", "back", "guide", "start", "leftstick", "rightstick", "leftshoulder",
/// "rightshoulder", "dpup", "dpdown", "dpleft", "dpright"; false for anything else.
bool padButtonFromName(const std::string& name, PadButton& out);
/// "leftx", "lefty", "rightx", "righty", "lefttrigger", "righttrigger".
bool padAxisFromName(const std::string& name, PadAxis& out);

/// What the pad presses while playing: a named input button per pad button or trigger.
struct PadBindings {
    std::string fire = "Attack";                ///< right trigger
    std::string aim = "Aim";                    ///< left trigger
    std::string reload = "Reload";              ///< X
    std::string grenade = "Grenade";            ///< B
    std::string jump = "Jump";                  ///< A
    std::string switchWeapon = "SwitchWeapon";  ///< Y
    std::string pause = "Pause";                ///< Start
    /// When set, the shoulders step through the weapons (right: next, left: previous) in place of
    /// firing and aiming, which the triggers still do.
    std::string nextWeapon;
    std::string previousWeapon;
};

class Gamepad : public System {
public:
    SystemPhase phase() const override { return SystemPhase::Input; }
    explicit Gamepad(Engine& engine);
    static Gamepad* of(const Engine& engine);

    /// Stick values below this count as centred.
    static constexpr float kDeadZone = 0.2f;
    /// Trigger values above this count as pulled.
    static constexpr float kTriggerPress = 0.5f;

    // Fed by SDL or the drive protocol; applied at the start of the next frame, in order.
    void queueButton(PadButton b, bool down);
    /// Sticks -1..1 (y down positive, as SDL reports), triggers 0..1; clamped.
    void queueAxis(PadAxis a, float value);
    void queueConnected(bool connected, std::string name = {});

    bool connected() const { return connected_; }
    /// Connected once the queued events are applied.
    bool connectedNextFrame() const { return pendingConnect_ ? *pendingConnect_ : connected_; }
    const std::string& name() const { return name_; }
    bool button(PadButton b) const { return held_[idx(b)]; }
    bool buttonDown(PadButton b) const { return down_[idx(b)]; }
    bool buttonUp(PadButton b) const { return up_[idx(b)]; }
    float axis(PadAxis a) const { return axes_[static_cast<size_t>(a)]; }
    /// A stick with the dead zone removed and rescaled, so just outside it reads near 0.
    vec2 stick(bool right) const;
    /// True once the pad was used since the last touch or mouse press (menus show their focus).
    bool inUse() const { return inUse_; }

    /// Called every frame by whatever plays (the view's look while the game runs); without a
    /// claim the pad drives the menus: B goes back and the focus moves.
    void claimPlay() { claimed_ = true; }
    /// Called every frame by an open dialog while the game runs on under it: the pad drives the
    /// menus whatever claims play.
    void yieldToMenus() { yielded_ = true; }
    /// True while last frame's claim holds: the pad holds the named buttons and move axes.
    bool playing() const { return playing_; }
    /// Back to the defaults on every scene load; a scene that wants others sets them as it starts.
    PadBindings bindings;
    /// Multiplies the pad's look (aim assist slows it over a target).
    float lookScale = 1.f;

    void beginFrame() override;
    void sceneLoaded(int) override;

private:
    struct Event {
        enum class Kind { Button, Axis, Connect } kind;
        int which = 0;
        float value = 0.f;
        std::string name;
    };
    static size_t idx(PadButton b) { return static_cast<size_t>(b); }
    void applyPlay();
    void press(const std::string& named, bool down);
    void releasePlay();

    Engine& engine_;
    std::vector<Event> queued_;
    std::array<bool, static_cast<size_t>(PadButton::Count)> held_{}, down_{}, up_{};
    std::array<float, static_cast<size_t>(PadAxis::Count)> axes_{};
    bool connected_ = false;
    std::optional<bool> pendingConnect_;
    std::string name_;
    bool inUse_ = false;
    bool moving_ = false;
    bool claimed_ = false;
    bool yielded_ = false;
    bool playing_ = false;
    std::vector<std::string> pressed_;  // named buttons the pad holds down
};

}  // namespace sp
