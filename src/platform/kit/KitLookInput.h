// The look input of the first-person view. Touch controls (the kit's look pad, or the game's own)
// write the two look values every frame; this passes them on, with the mouse, through the
// "Mouse X" and "Mouse Y" axes that the view's LookSensitivity turns by. On a desktop window it
// holds the mouse in relative mode from the first click into the game view and lets it go when the
// game pauses, a dialog opens or the window loses focus. Only a held mouse turns the view.
#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace sp {

class KitLookInput : public Component {
public:
    /// Horizontal look value of this frame: pointer pixels moved (already divided by the touch
    /// sensitivity), rightwards positive. Written by touch controls; consumed once per frame.
    float horizontal = 0.f;
    /// Vertical look value of this frame: pointer pixels moved, downwards positive (screen y).
    float vertical = 0.f;
    /// Axis units per pointer pixel of the look values (the mouse gives 0.1 per pixel).
    float touchScale = 0.1f;
    /// Hold the mouse in relative mode while playing in a window.
    bool captureMouse = true;
    /// Multiplies the touch look values (aim assist slows it over a target); 1 leaves them.
    float assistScale = 1.f;

    /// Adds pointer pixels of look from a second writer (a fire button dragged while held), kept
    /// apart from the two values above, which their writer may set outright every frame.
    void addLook(vec2 pixels) { extra_ += pixels; }

    /// "Mouse X" and "Mouse Y" as they turn the view this frame (mouse and touch together).
    float lookX() const { return lookX_; }
    float lookY() const { return lookY_; }
    /// True while this component holds the mouse.
    bool mouseCaptured() const { return captured_; }

    /// Reads the axes as the view sees them this frame; holds or lets go of the mouse.
    void update() override;
    /// Hands the look values written this frame to the axes for the next frame's turn, then clears
    /// them for the next writer (so the order of writers and readers never counts twice). Writers
    /// apply the player's horizontal touch speed themselves (the mission's pad through its slider);
    /// the vertical one is evened out here.
    void lateUpdate() override;
    void onDisable() override;
    void onDestroy() override;

private:
    void setCapture(bool on);
    float lookX_ = 0.f, lookY_ = 0.f;
    vec2 extra_{0.f};
    bool captured_ = false;
};

}  // namespace sp
