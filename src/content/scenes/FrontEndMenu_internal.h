// Pieces the splash and main menu scenes share.
#pragma once

#include <functional>
#include <string>

#include "platform/engine/Math.h"
#include "platform/ui/UiBuilders.h"

namespace sp {
class AudioSource;
}  // namespace sp

namespace sp::frontend_menu {

/// The lit yard with the boss robot and a camera drifting round it.
void buildYardBackdrop(Engine& engine);

ui::Text& label(SceneObject& parent, const std::string& name, const ui::Place& place, const std::string& text, float size,
                const vec4& colour);

/// A skinned button that plays click (none: op clicks by itself), then runs op.
ui::ButtonParts button(SceneObject& parent, const std::string& name, const std::string& text, const ui::Place& place,
                       const vec4& tint, AudioSource* click, std::function<void()> op, float fontSize = 30.f);

/// Adds the click sound ahead of whatever the button's owner binds later.
void clickFirst(ui::Button& b, AudioSource& click);

struct Modal {
    SceneObject* shade = nullptr;   ///< named after the dialog; show and hide this
    SceneObject* window = nullptr;  ///< the framed window in its middle
};
/// A full-screen shade that takes every press, holding a dialog window of the given size.
Modal modal(SceneObject& parent, const std::string& name, vec2 size);

}  // namespace sp::frontend_menu
