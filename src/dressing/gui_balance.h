// Rescales a legacy screen texture's pixel inset, authored for 1280x720, to the actual screen once
// on its first frame: horizontal values by the width ratio, vertical ones by the height ratio.
#pragma once

#include "platform/engine/Component.h"

namespace sp {

class gui_balance : public Component {
public:
    /// Authored inset x, y, width and height, in pixels of the 1280x720 screen.
    float posX = 0.f;
    float posY = 0.f;
    float shirina = 0.f;
    float vysota = 0.f;
    /// Actual screen size in pixels.
    float scrinWidth = 0.f;
    float scrinHeight = 0.f;
    /// 1280 / scrinWidth and 720 / scrinHeight.
    float scrinBalansWidth = 0.f;
    float scrinBalansHeight = 0.f;

    static constexpr float kReferenceWidth = 1280.f;
    static constexpr float kReferenceHeight = 720.f;

    /// First frame: reads the inset and the screen, then Balans().
    void start() override;
    /// Writes the authored inset scaled by the stored ratios; nothing when they are not usable.
    void Balans();
};

}  // namespace sp
