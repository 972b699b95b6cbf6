#include "platform/ui/ScreenElements.h"

#include <algorithm>


#include "platform/engine/Engine.h"
#include "platform/render/Font.h"
#include "platform/ui/UiSystem.h"

namespace sp::ui {

void ScreenElement::onEnable() {
    if (UiSystem* ui = UiSystem::of(engine())) ui->add(*this);
}

void ScreenElement::onDisable() {
    if (UiSystem* ui = UiSystem::of(engine())) ui->remove(*this);
}

float ScreenElement::layoutScale(vec2 screenSize) const {
    if (!scaleWithScreen) return 1.f;
    return std::max(std::min(screenSize.x / 1280.f, screenSize.y / 720.f), 1e-3f);
}

Rect ScreenText::screenRect(vec2 screenSize) const {
    Font& font = bold ? Font::bold() : Font::regular();
    const float k = layoutScale(screenSize);
    const vec2 size = font.valid() && fontSize > 0.f ? font.measure(text, fontSize * k) : vec2(0.f);
    const vec2 at = anchor * screenSize + pixelOffset * k;
    // The alignment point is a corner, an edge middle or the centre of the text's box.
    const float fx = static_cast<float>(static_cast<int>(alignment) % 3) * 0.5f;
    const float fy = static_cast<float>(static_cast<int>(alignment) / 3) * 0.5f;
    return {at.x - size.x * fx, at.y - size.y * fy, size.x, size.y};
}

void ScreenText::draw(Canvas2D& out, vec2 screenSize, const TextureSource&) const {
    if (text.empty() || !(fontSize > 0.f)) return;
    Font& font = bold ? Font::bold() : Font::regular();
    if (!font.valid()) return;
    out.text(font, fontSize * layoutScale(screenSize), text, screenRect(screenSize), color, horizontalOf(alignment),
             verticalOf(alignment));
}

Rect ScreenTexture::screenRect(vec2 screenSize) const {
    const vec2 at = anchor * screenSize;
    const float k = layoutScale(screenSize);
    return {at.x + pixelInset.x * k, at.y + pixelInset.y * k, pixelInset.w * k, pixelInset.h * k};
}

void ScreenTexture::draw(Canvas2D& out, vec2 screenSize, const TextureSource& textures) const {
    const TextureHandle tex = !sprite.empty() && textures ? textures(sprite.image) : TextureHandle{};
    out.image(screenRect(screenSize), tex, color);
}

}  // namespace sp::ui
