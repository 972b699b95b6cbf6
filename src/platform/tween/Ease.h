// Easing curves: map progress 0..1 to eased progress (Back and Bounce overshoot or rebound inside it).
#pragma once

namespace sp {

enum class Ease {
    Linear,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InSine,
    OutSine,
    InOutSine,
    InBack,
    OutBack,
    InBounce,
    OutBounce,
};

/// Eased progress for t in [0, 1] (t is clamped); every curve maps 0 to 0 and 1 to 1.
float ease(Ease curve, float t);

}  // namespace sp
