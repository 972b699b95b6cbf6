// Input state for one frame: keys, mouse, touches and the named buttons and axes of the game.
// Events are queued (by SDL or by the drive protocol) and applied at the start of the next frame.
#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/engine/Math.h"
#include "platform/engine/Ref.h"

namespace sp {

class Component;

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    /// Screen pixels, origin top-left.
    vec2 position{0.f};
    vec2 deltaPosition{0.f};
    TouchPhase phase = TouchPhase::Began;
};

/// A press or release delivered to a canvas element.
struct PointerEvent {
    /// -1 for the left mouse button, -2 right; a finger id for touches.
    int pointerId = -1;
    vec2 position{0.f};
    vec2 pressPosition{0.f};
    /// The camera component that saw the press (the canvas camera), if any.
    Ref<Component> pressCamera;
};

struct InputEvent {
    enum class Kind {
        KeyDown,
        KeyUp,
        MouseMove,
        MouseDelta,
        MouseDown,
        MouseUp,
        Scroll,
        TouchDown,
        TouchMove,
        TouchUp,
        ButtonDown,
        ButtonUp
    };
    Kind kind = Kind::KeyDown;
    std::string name;  // key or named button
    int index = 0;     // mouse button or finger id
    vec2 value{0.f};   // position, delta or scroll
};

class Input {
public:
    Input();

    /// Applied at the start of the next frame, in order.
    void queue(InputEvent e);
    /// Called by the engine as the first thing of every frame.
    void beginFrame();
    /// Forgets held keys, buttons and touches (focus lost, scene change of the drive protocol).
    void releaseAll();

    // Keys by name: letters "a".."z", digits "0".."9", "escape", "space", "return", "f1".."f12",
    // "left shift", "tab", "up", "down", "left", "right". Case-insensitive.
    bool getKey(const std::string& key) const;
    bool getKeyDown(const std::string& key) const;
    bool getKeyUp(const std::string& key) const;
    bool anyKeyDown() const { return !keysDown_.empty(); }

    // Mouse: button 0 left, 1 right, 2 middle. Position in screen pixels, origin top-left.
    bool getMouseButton(int b) const;
    bool getMouseButtonDown(int b) const;
    bool getMouseButtonUp(int b) const;
    vec2 mousePosition() const { return mouse_; }
    /// Pointer movement of this frame, free or held.
    vec2 mouseDelta() const { return mouseDelta_; }
    /// Movement of a held (captured) pointer only: what turns the view.
    vec2 lookDelta() const { return lookDelta_; }
    /// True once a mouse position has been seen (there is a pointer to hover with).
    bool hasPointer() const { return havePointer_; }
    float scrollDelta() const { return scroll_; }

    // Touches of this frame, with finger ids and phases.
    const std::vector<Touch>& touches() const { return touches_; }
    int touchCount() const { return static_cast<int>(touches_.size()); }
    bool touchSupported() const { return touchSeen_; }

    // Named buttons ("Attack", "Aim", "Reload", "Pause", "Back", "Jump", ...) map keys and mouse
    // buttons; on-screen touch controls press them virtually. A left-button press that the UI took
    // presses no named button, from its press to its release.
    bool getButton(const std::string& name) const;
    bool getButtonDown(const std::string& name) const;
    bool getButtonUp(const std::string& name) const;
    bool knownButton(const std::string& name) const;
    /// Named axes: "Horizontal", "Vertical" (keys and the touch stick), "Mouse X", "Mouse Y"
    /// (held-pointer motion and the look pad; still while the UI holds the left button),
    /// "Mouse ScrollWheel". Unknown names read 0.
    float getAxis(const std::string& name) const;
    bool knownAxis(const std::string& name) const;
    /// Touch controls set virtual axis values (the move stick) each frame.
    void setVirtualAxis(const std::string& name, float value) { virtualAxes_[name] = value; }

    float mouseSensitivity = 0.1f;
    /// The player's mouse look speed per axis, on top of mouseSensitivity (set from the options).
    vec2 mouseLookScale{1.f};
    /// Aim assist's slowdown of the mouse look while over a target (1: none).
    float mouseAssistScale = 1.f;

    /// The UI took the press of a pointer (-1 the left mouse button, else a finger id) (true), or
    /// that pointer was let go (false). The press stays the UI's for the rest of the frame either way.
    void setPointerOnUi(int pointerId, bool held);
    /// The pointer's press is the UI's: held on it now, or taken or let go by it this frame.
    bool pointerOnUi(int pointerId) const;

    /// Set each frame by the mouse look while the game view would take the mouse on a click: the
    /// next left press is then the look's, not an attack, until it is let go.
    void armClickToTakeMouse(bool armed) { clickTakesMouse_ = armed; }
    /// The left press held now (or let go this frame) came while the look was armed to take the mouse.
    bool pressTakesMouse() const { return pressTakesMouse_; }

private:
    struct ButtonMap {
        std::vector<std::string> keys;
        std::vector<int> mouseButtons;
    };
    bool buttonState(const std::string& name, int which) const;

    std::vector<InputEvent> queued_;
    std::set<std::string> keys_, keysDown_, keysUp_;
    std::set<int> mouseHeld_, mouseDownNow_, mouseUpNow_;
    std::set<std::string> virtualHeld_, virtualDown_, virtualUp_;
    vec2 mouse_{0.f}, mouseDelta_{0.f}, lookDelta_{0.f};
    std::set<int> uiHeld_, uiThisFrame_;
    bool clickTakesMouse_ = false, pressTakesMouse_ = false;
    float scroll_ = 0.f;
    std::vector<Touch> touches_;
    bool touchSeen_ = false;
    bool havePointer_ = false;
    std::map<std::string, ButtonMap> buttons_;
    std::map<std::string, float, std::less<>> virtualAxes_;
};

}  // namespace sp
