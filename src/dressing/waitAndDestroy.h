// Removes its object a while after its first frame.
#pragma once

#include "platform/engine/Component.h"

namespace sp {

class waitAndDestroy : public Component {
public:
    /// Seconds of game time from its first frame to the removal.
    float waitTime = 5.f;

    void start() override;
};

}  // namespace sp
