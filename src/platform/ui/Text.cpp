/*
 * Measures and draws text with the regular or bold font, splitting its alignment into a horizontal
 * and a vertical part.
 */
#include "platform/ui/Text.h"

#include "platform/render/Font.h"
#include "platform/ui/UiLayout.h"

namespace sp::ui {

HAlign horizontalOf(TextAnchor a) {
    // Three anchors to a row: LowerCenter is 7, so 7 % 3 = 1 is the centre column and 7 / 3 = 2
    // the bottom row.
    switch (static_cast<int>(a) % 3) {
        case 0: return HAlign::Left;
        case 1: return HAlign::Center;
        default: return HAlign::Right;
    }
}

VAlign verticalOf(TextAnchor a) {
    switch (static_cast<int>(a) / 3) {
        case 0: return VAlign::Top;
        case 1: return VAlign::Middle;
        default: return VAlign::Bottom;
    }
}

vec2 Text::preferredSize() const {
    Font& font = bold ? Font::bold() : Font::regular();
    if (!font.valid() || text.empty() || !(fontSize > 0.f)) return vec2(0.f);
    // A width of 0 measures the text unwrapped.
    const float width = wrap ? frameOf(object()).size.x : 0.f;
    return font.measure(text, fontSize, width);
}

void Text::draw(Canvas2D& out, const GraphicPlacement& at, const TextureSource&) const {
    if (text.empty() || !(fontSize > 0.f)) return;
    Font& font = bold ? Font::bold() : Font::regular();
    if (!font.valid()) return;  // the font loader already said why
    // The font size is in canvas units, so it is scaled to match the rect it is drawn in.
    out.text(font, fontSize * at.unitScale, text, at.rect(), drawColor(at.alpha), horizontalOf(alignment),
             verticalOf(alignment), wrap);
}

}  // namespace sp::ui
