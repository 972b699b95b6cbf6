// Base of the things a canvas draws: a colour, whether presses stop at it, and a tint that
// controls (a button's states) multiply in.
#pragma once

#include "platform/engine/Math.h"
#include "platform/render/Canvas2D.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/UiComponent.h"

namespace sp::ui {

/// Where a graphic lands on the screen this frame, in screen pixels.
struct GraphicPlacement {
    vec2 center{0.f};
    vec2 size{0.f};         ///< before rotation
    float rotation = 0.f;   ///< degrees, clockwise on screen
    bool mirrored = false;  ///< a negative scale flipped it horizontally
    float alpha = 1.f;      ///< canvas groups' alpha
    float unitScale = 1.f;  ///< screen pixels per canvas unit along the element's height (text size)

    Rect rect() const { return {center.x - size.x * 0.5f, center.y - size.y * 0.5f, size.x, size.y}; }
};

class Graphic : public UiComponent {
public:
    Kind uiKind() const final { return Kind::Graphic; }

    /// Straight alpha.
    vec4 color{1.f};
    /// True: presses stop at this graphic (it can be transparent and still catch them).
    bool raycastTarget = true;

    /// Multiplies color when drawn; Button sets it from its colour states.
    vec4 tint() const { return tint_; }
    void setTint(const vec4& t) { tint_ = t; }
    /// color * tint, with the groups' alpha on top.
    vec4 drawColor(float groupAlpha) const {
        vec4 c = color * tint_;
        c.w *= groupAlpha;
        return c;
    }

    /// Adds this graphic to the frame's canvas. Called once per rendered frame by the UiSystem.
    virtual void draw(Canvas2D& out, const GraphicPlacement& at, const TextureSource& textures) const = 0;

private:
    vec4 tint_{1.f};
};

}  // namespace sp::ui
