// The touch layout editor: a handle per on-screen control at the control's place; dragging a handle
// moves the control (saved as a fraction of the screen, so it holds on any screen size), and Reset
// puts every control back.
#pragma once

#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/ui/PointerReceiver.h"

namespace sp {

/// One draggable handle; it is placed by a KitTouchLayoutItem for the same control.
class TouchLayoutHandle : public Component, public ui::PointerReceiver {
public:
    std::string control;

    bool dragging() const { return pointer_ != kNone; }

    void onPointerDown(const PointerEvent& e) override;
    void onPointerDrag(const PointerEvent& e) override;
    void onPointerUp(const PointerEvent& e) override;
    void onDisable() override { pointer_ = kNone; }

private:
    static constexpr int kNone = -1000;
    vec2 fractionOf(vec2 screen) const;
    int pointer_ = kNone;
    vec2 grab_{0.f};  // press point minus the control's centre, as a screen fraction
};

class TouchLayoutEditor : public Component {
public:
    /// Every control back to its default place.
    void Reset();
};

}  // namespace sp
