// Scene 0: fades the title in, holds it and moves on to the main menu.
#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

namespace sp {

namespace ui {
class CanvasGroup;
}  // namespace ui

class Splash : public Component {
public:
    /// Creation step: takes the canvas group on this object (the title artwork).
    void awake() override;
    /// First frame: time scale 1, then the fade-and-load routine.
    void start() override;

    /// Alpha at which the fade counts as done; the title stays there until the menu loads.
    static constexpr float kFadeDone = 0.985f;
    /// Seconds of game time the faded-in title is held before the main menu loads.
    static constexpr float kHoldSeconds = 2.f;

private:
    Routine Lazy_loading();

    Ref<ui::CanvasGroup> gameName{"gameName"};
};

}  // namespace sp
