// A pressable control: runs its click listeners and tints its graphic by state. It plays no
// sound; the game plays its own click sounds from a listener.
#pragma once

#include <vector>

#include "platform/engine/Math.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UiEvent.h"

namespace sp::ui {

/// Tints by state; they multiply the target graphic's colour.
struct ColorBlock {
    vec4 normal{1.f};
    vec4 highlighted{0.96f, 0.96f, 0.96f, 1.f};
    vec4 pressed{0.78f, 0.78f, 0.78f, 1.f};
    vec4 disabled{0.78f, 0.78f, 0.78f, 0.5f};
    /// Seconds of real time to blend from one tint to the next (menus work while the game is paused).
    float fadeDuration = 0.1f;
};

class Button : public Selectable {
public:
    enum class State { Normal, Highlighted, Pressed, Disabled };

    /// Runs, in the order added, for each click: a press and release by the same pointer over the
    /// button while it is interactable.
    UiEvent<> onClick;
    /// The graphic tinted by state; the Graphic on this object when left empty.
    Ref<Graphic> targetGraphic{"targetGraphic"};
    ColorBlock colors;

    State state() const;
    /// Runs the click listeners as a click would, if the button is interactable; true when it was.
    bool click();

    void awake() override;
    /// Fades the tint towards the current state's colour.
    void update() override;
    void onDisable() override;
    void onPointerDown(const PointerEvent& e) override;
    void onPointerUp(const PointerEvent& e) override;
    void onPointerClick(const PointerEvent& e) override;
    void onPointerEnter() override { hovered_ = true; }
    void onPointerExit() override { hovered_ = false; }

private:
    vec4 targetTint() const;

    std::vector<int> pressedBy_;  // pointer ids holding the button down
    bool hovered_ = false;
    vec4 tint_{1.f};
    bool tintSet_ = false;
};

}  // namespace sp::ui
