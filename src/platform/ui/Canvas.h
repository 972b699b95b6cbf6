// The root of a UI tree: a screen-space overlay laid out in a reference space scaled to the screen.
#pragma once

#include <cstdint>

#include "platform/engine/Math.h"
#include "platform/ui/UiComponent.h"

namespace sp::ui {

/// The side, in canvas units, of a control a finger hits on the smallest screen played (640x360
/// at 160 dpi, where the 720-unit canvas is 57 mm high): 9 mm there, more everywhere else. A
/// layout that cannot grow at run time builds its buttons this big and this far apart (2 mm).
inline constexpr float kFingerUnits = 116.f;
inline constexpr float kFingerGapUnits = 28.f;
inline constexpr float kFingerStep = kFingerUnits + kFingerGapUnits;

/// A canvas is always a root over the whole screen, wherever its object sits. Its size in canvas
/// units is referenceSize scaled by min(screenW / refW, screenH / refH): 1280x720 at 16:9, wider
/// on wider screens (1706.7x720 at 2560x1080), taller on taller ones. Canvas units and screen
/// pixels here both have their origin at the top-left with y down.
class Canvas : public UiComponent {
public:
    Kind uiKind() const final { return Kind::Canvas; }

    /// Higher draws on top and receives input first; ties go by which canvas was enabled first.
    int sortOrder = 0;
    /// The design resolution the content is written for.
    vec2 referenceSize{1280.f, 720.f};
    /// Drawn over the immediate GUI too (controls that stay live under a full-screen GUI picture,
    /// such as the touch buttons over a sniper scope); sortOrder still orders such canvases.
    bool overImmediateGui = false;
    /// The camera this canvas is shown with, if any; presses report it as their press camera.
    Ref<Component> camera{"camera"};

    /// Screen pixels per canvas unit, for the current screen.
    float scale() const;
    /// The canvas in canvas units.
    vec2 size() const;
    /// The screen in pixels (at least 1x1).
    vec2 screenSize() const;
    vec2 screenToCanvas(vec2 screenPx) const { return screenPx / scale(); }
    vec2 canvasToScreen(vec2 canvasUnits) const { return canvasUnits * scale(); }

    /// Canvas units that span mm millimetres on the display (its density from the app, a phone's
    /// 160 dpi when unknown): what a control needs to be for a finger.
    float unitsForMillimetres(float mm) const;

    /// Scale and size for a screen and a reference size; a reference that is not positive counts
    /// as 1280x720.
    static float scaleFor(vec2 screen, vec2 reference);

    void onEnable() override;
    void onDisable() override;

    /// Creation order among canvases, for ties of sortOrder (set when first registered).
    uint64_t order() const { return order_; }

private:
    friend class UiSystem;
    uint64_t order_ = 0;
};

}  // namespace sp::ui
