// Canvas text in DejaVu Sans, laid out inside the element's rect.
#pragma once

#include <string>

#include "platform/render/Image.h"
#include "platform/ui/Graphic.h"

namespace sp::ui {

/// Where text sits inside its rect.
enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};

HAlign horizontalOf(TextAnchor a);
VAlign verticalOf(TextAnchor a);

/// Drawn upright: the element's rotation moves the text's box but does not turn the glyphs.
class Text : public Graphic {
public:
    Text() { raycastTarget = false; }

    std::string text;
    /// Em size in canvas units.
    float fontSize = 14.f;
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool bold = false;
    /// Breaks lines at spaces to fit the rect's width.
    bool wrap = false;

    /// The laid out size of the text in canvas units (wrapped to the rect's width when wrap is on).
    vec2 preferredSize() const;

    void draw(Canvas2D& out, const GraphicPlacement& at, const TextureSource& textures) const override;
};

}  // namespace sp::ui
