// A canvas picture or plain rectangle, optionally filled part way (bars, countdown rings).
#pragma once

#include "platform/ui/Graphic.h"
#include "platform/ui/Sprite.h"

namespace sp::ui {

enum class FillMethod { None, Horizontal, Vertical, Radial360 };

/// Default is left for Horizontal, bottom for Vertical and the top (12 o'clock) for Radial360,
/// which supports no other origin.
enum class FillOrigin { Default, Left, Right, Bottom, Top };

class Image : public Graphic {
public:
    /// No picture: a plain rectangle in color.
    Sprite sprite;
    FillMethod fillMethod = FillMethod::None;
    /// 0..1 of the picture that shows; values outside are clamped.
    float fillAmount = 1.f;
    FillOrigin fillOrigin = FillOrigin::Default;
    /// Radial360 only: sweeps clockwise from the origin (false: anticlockwise).
    bool fillClockwise = true;
    /// Keeps the picture's aspect inside the rect, centred.
    bool preserveAspect = false;

    void draw(Canvas2D& out, const GraphicPlacement& at, const TextureSource& textures) const override;
};

}  // namespace sp::ui
