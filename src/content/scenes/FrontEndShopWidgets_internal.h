// Canvas pieces the shop and level selection screens share: bold labels, skinned buttons bound to
// a component's operation, and the coin counter.
#pragma once

#include <functional>
#include <string>

#include "platform/engine/Math.h"
#include "platform/ui/UiBuilders.h"

namespace sp::frontend_shop {

ui::Text& label(SceneObject& parent, const std::string& name, const ui::Place& place, const std::string& text, float size,
                const vec4& colour, ui::TextAnchor align = ui::TextAnchor::MiddleCenter);

/// A skinned button running op on click.
ui::ButtonParts button(SceneObject& parent, const std::string& name, const std::string& text, const ui::Place& place,
                       const vec4& tint, std::function<void()> op, float fontSize = 28.f);

/// A picture that never takes presses (locks, icons over buttons).
ui::Image& picture(SceneObject& parent, const std::string& name, const ui::Place& place, const char* sprite,
                   const vec4& colour = vec4(1.f));

/// Coin icon and a right-aligned amount in a small panel, anchored top right; returns the amount's text.
ui::Text& coinCounter(SceneObject& parent, const std::string& textName);

/// Full-screen backdrop: the title artwork darkened.
void dimmedTitle(SceneObject& parent);

}  // namespace sp::frontend_shop
