#include "platform/ui/Button.h"

#include <algorithm>

#include "platform/engine/Engine.h"

namespace sp::ui {

void Button::awake() {
    if (!targetGraphic) targetGraphic = object().getComponent<Graphic>();
}

// Disabled outranks Pressed, and Pressed outranks Highlighted, so a held button looks pressed even
// after the mouse has left it.
Button::State Button::state() const {
    if (!isInteractable()) return State::Disabled;
    if (!pressedBy_.empty()) return State::Pressed;
    return hovered_ ? State::Highlighted : State::Normal;
}

vec4 Button::targetTint() const {
    switch (state()) {
        case State::Normal: return colors.normal;
        case State::Highlighted: return colors.highlighted;
        case State::Pressed: return colors.pressed;
        case State::Disabled: return colors.disabled;
    }
    return colors.normal;
}

void Button::update() {
    const vec4 target = targetTint();
    const float dt = engine().time().unscaledDeltaTime;
    // The first update takes the colour directly, so a button does not fade in from white; a fade
    // time of zero or less does the same and avoids the division.
    if (!tintSet_ || !(colors.fadeDuration > 0.f)) {
        tint_ = target;
        tintSet_ = true;
    } else {
        // The step is per channel and sized for a full 0 to 1 change: at 0.1 s and a 0.016 s frame
        // it is 0.16.
        const float step = dt / colors.fadeDuration;
        for (int i = 0; i < 4; ++i) tint_[i] = moveTowards(tint_[i], target[i], step);
    }
    if (Graphic* g = targetGraphic.get()) g->setTint(tint_);
}

void Button::onDisable() {
    // The event system sends no release to a disabled component, so a held pointer would otherwise
    // stay here.
    pressedBy_.clear();
    hovered_ = false;
}

void Button::onPointerDown(const PointerEvent& e) {
    if (!isInteractable()) return;
    if (std::find(pressedBy_.begin(), pressedBy_.end(), e.pointerId) == pressedBy_.end())
        pressedBy_.push_back(e.pointerId);
}

// Not gated by isInteractable, so a button locked while held still lets go of the pointer.
void Button::onPointerUp(const PointerEvent& e) { std::erase(pressedBy_, e.pointerId); }

void Button::onPointerClick(const PointerEvent&) { click(); }

bool Button::click() {
    if (!isInteractable()) return false;
    onClick.invoke(concat("button '", object().name(), "'"));
    return true;
}

}  // namespace sp::ui
