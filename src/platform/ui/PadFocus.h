// Menu navigation with a gamepad: while nothing plays with the pad, the d-pad or the left stick
// moves a visible focus between the canvas buttons and sliders that a press could reach, A clicks
// the focused button, and left and right move a focused slider. B (back) is the pad's own.
#pragma once

#include <string>

#include "platform/engine/Math.h"
#include "platform/engine/Ref.h"
#include "platform/engine/System.h"

namespace sp {
class Engine;
class SceneObject;
}  // namespace sp

namespace sp::ui {

class Selectable;

class PadFocus : public System {
public:
    SystemPhase phase() const override { return SystemPhase::Input; }
    explicit PadFocus(Engine& engine);
    static PadFocus* of(const Engine& engine);

    /// Seconds a held direction waits before it repeats.
    static constexpr float kRepeat = 0.3f;

    void beginFrame() override;

    /// The focused control, or nullptr (no pad in use, or nothing to focus).
    Selectable* focused() const { return focus_.get(); }

    /// A menu of the immediate GUI, which has no canvas controls, names its focused button here
    /// on every frame it draws one (the name and its centre in screen pixels).
    void reportGuiFocus(const std::string& name, vec2 centre);
    const std::string& guiFocus() const { return guiFocus_; }
    vec2 guiFocusAt() const { return guiFocusAt_; }

    /// The control a fresh focus starts on when a press can reach it (otherwise the one nearest
    /// the middle of the screen); kept until another is preferred or its object goes.
    void prefer(Selectable* control);

private:
    void move(vec2 dir);
    void show(bool on);

    Engine& engine_;
    Ref<Selectable> focus_;
    Ref<Selectable> preferred_;
    std::string guiFocus_;
    vec2 guiFocusAt_{0.f};
    Ref<SceneObject> frame_;
    vec2 heldDir_{0.f};
    float repeatIn_ = 0.f;
};

}  // namespace sp::ui
