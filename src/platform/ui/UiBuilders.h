// Short helpers for content code that builds screens: a canvas, panels, texts, buttons, sliders.
#pragma once

#include <string>

#include "platform/engine/Math.h"
#include "platform/render/RenderTypes.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

namespace sp {
class Engine;
class SceneObject;
}  // namespace sp

namespace sp::ui {

/// Where an element goes in its parent, with RectTransform's conventions (canvas units, y up).
struct Place {
    vec2 anchorMin{0.5f}, anchorMax{0.5f}, pivot{0.5f}, position{0.f}, size{100.f};

    /// Centred in the parent, moved by position.
    static Place center(vec2 size, vec2 position = vec2(0.f));
    /// Fills the parent, inset by `inset` canvas units on every side.
    static Place fill(float inset = 0.f);
    /// Anchor and pivot at the same point of the parent ((0, 0) bottom-left, (1, 1) top-right), so
    /// the element stays in that corner or edge; position moves it from there.
    static Place at(vec2 anchor, vec2 size, vec2 position = vec2(0.f));

    void applyTo(RectTransform& rt) const;
};

/// A root object with a Canvas (and a RectTransform that children lay out in).
Canvas& makeCanvas(Engine& engine, const std::string& name, int sortOrder = 0);
/// An empty element under parent: an object with a RectTransform.
RectTransform& makeElement(SceneObject& parent, const std::string& name, const Place& place);
/// A plain coloured rectangle.
Image& makePanel(SceneObject& parent, const std::string& name, const Place& place, const vec4& color);
/// A picture, multiplied by color.
Image& makePanel(SceneObject& parent, const std::string& name, const Place& place, const Sprite& sprite,
                 const vec4& color = vec4(1.f));
/// fontSize in canvas units.
Text& makeText(SceneObject& parent, const std::string& name, const Place& place, const std::string& text,
               float fontSize = 24.f, const vec4& color = vec4(1.f), TextAnchor alignment = TextAnchor::MiddleCenter);

/// The parts made; never null.
struct ButtonParts {
    Button* button = nullptr;
    Image* image = nullptr;  ///< on the button's object, its target graphic
    Text* label = nullptr;   ///< child "Text", filling the button
};
/// A button named `name` (name it after the operation it is bound to) with a centred label.
ButtonParts makeButton(SceneObject& parent, const std::string& name, const std::string& label, const Place& place,
                       const vec4& color = rgb(0x2f6fd0), float fontSize = 24.f);

/// The parts made; never null.
struct SliderParts {
    Slider* slider = nullptr;
    Image* background = nullptr;  ///< child "Background", the track; presses on it set the value too
    Image* fill = nullptr;        ///< child "Fill", from the left edge to the value
    Image* handle = nullptr;      ///< child "Handle", at the value, as wide as the slider is high
};
SliderParts makeSlider(SceneObject& parent, const std::string& name, const Place& place, float minValue, float maxValue,
                       float value, bool wholeNumbers = false);

}  // namespace sp::ui
