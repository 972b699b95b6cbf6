// The touch look pad: one finger dragged over a HUD region turns the view. Each frame the finger's
// movement since the last frame, divided by the sensitivity slider, goes into the kit's look input.
#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Ref.h"

namespace sp {

class KitLookInput;
namespace ui {
class RectTransform;
class Slider;
}  // namespace ui

class CameraScroller : public Component {
public:
    /// The region in which a press starts a drag.
    Ref<ui::RectTransform> toucharea{"toucharea"};

private:
    bool drag = false;
    vec2 startposition{0.f};

public:
    /// Receives the two look values (pointer pixels per frame, divided by the slider's value).
    Ref<KitLookInput> lookinput{"lookinput"};
    /// Its value divides the finger movement: larger turns slower. Its range must not hold 0.
    Ref<ui::Slider> touchSenstivityslider{"touchSenstivityslider"};

private:
    int fingerId = -1;

public:
    /// Mouse mode: no finger tracking, any press drags and the mouse stands in for the finger.
    /// Chosen when the component wakes: development builds on a desktop.
    bool mouseMode = false;

    void awake() override;
    void onPointerDown(const PointerEvent& e) override;
    void onPointerUp(const PointerEvent& e) override;
    /// Outside the editor the mouse looks by itself and fires where it presses.
    bool leavesPressToGame(const PointerEvent& e) const override;
    /// Every frame: the look values for this frame (zeros while nothing drags).
    void update() override;
    /// Zeroes the look values at once.
    void onDisable() override;

    bool dragging() const { return drag; }
    int trackedFinger() const { return fingerId; }

private:
    void writeLook(float h, float v);
};

}  // namespace sp
