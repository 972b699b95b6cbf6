// Pointer callbacks of UI controls beyond Component's press and release.
#pragma once

#include "platform/engine/Input.h"

namespace sp::ui {

/// Mixed into a component that also overrides onPointerDown/onPointerUp; the event system calls
/// these on the component that received the press.
class PointerReceiver {
public:
    virtual ~PointerReceiver() = default;
    /// The same pointer pressed and released over this control; called right after onPointerUp.
    virtual void onPointerClick(const PointerEvent& e) { (void)e; }
    /// The pointer that pressed this control moved; at most once per frame, before the release.
    virtual void onPointerDrag(const PointerEvent& e) { (void)e; }
    /// The mouse came over this control or left it (touches have no hover).
    virtual void onPointerEnter() {}
    virtual void onPointerExit() {}
    /// True when this control lets the game have that press too (a look pad leaves the mouse to
    /// the mouse look); every other press that lands on the UI is the UI's alone.
    virtual bool leavesPressToGame(const PointerEvent& e) const { (void)e; return false; }
};

}  // namespace sp::ui
