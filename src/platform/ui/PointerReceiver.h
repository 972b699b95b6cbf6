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
};

}  // namespace sp::ui
