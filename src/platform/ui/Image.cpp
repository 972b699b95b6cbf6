#include "platform/ui/Image.h"

#include <algorithm>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"

namespace sp::ui {

void Image::draw(Canvas2D& out, const GraphicPlacement& at, const TextureSource& textures) const {
    CanvasQuad q;
    vec2 size = at.size;
    if (preserveAspect && !sprite.empty()) {
        const vec2 px = sprite.pixelSize();
        const float k = std::min(size.x / px.x, size.y / px.y);
        size = px * k;
    }
    q.rect = {at.center.x - size.x * 0.5f, at.center.y - size.y * 0.5f, size.x, size.y};
    q.rotation = at.rotation;
    q.color = drawColor(at.alpha);
    if (!sprite.empty() && textures) q.texture = textures(sprite.image);
    if (at.mirrored) q.uv = {1.f, 0.f, -1.f, 1.f};
    q.fillAmount = fillAmount;
    switch (fillMethod) {
        case FillMethod::None: q.fill = FillMode::None; break;
        case FillMethod::Horizontal:
            q.fill = FillMode::Horizontal;
            q.fillInvert = fillOrigin == FillOrigin::Right;
            break;
        case FillMethod::Vertical:
            q.fill = FillMode::Vertical;
            q.fillInvert = fillOrigin == FillOrigin::Top;
            break;
        case FillMethod::Radial360:
            q.fill = FillMode::Radial360;
            q.fillInvert = !fillClockwise;
            if (fillOrigin != FillOrigin::Default && fillOrigin != FillOrigin::Top)
                engine().reportOnce(concat("radial-origin:", object().name()),
                                    concat("ui: image '", object().name(),
                                           "' asks for a radial fill that does not start at the top; drawn from the "
                                           "top"));
            break;
    }
    out.quad(q);
}

}  // namespace sp::ui
