// Rescales a legacy screen text's pixel offset and font size, authored for 1280x720, to the actual
// screen once on its first frame; the font follows the height only.
#pragma once

#include "platform/engine/Component.h"

namespace sp {

class Text_balance : public Component {
private:
    /// Authored pixel offset and font size at 1280x720.
    float pos_X = 0.f;
    float pos_Y = 0.f;
    int textSize = 0;
    /// Actual screen size in pixels.
    float scrinWidth = 0.f;
    float scrinHeight = 0.f;
    /// 1280 / scrinWidth and 720 / scrinHeight.
    float BalansWidth = 0.f;
    float BalansHeight = 0.f;

public:
    void start() override;
};

}  // namespace sp
