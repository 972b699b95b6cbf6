// Gives a flash light a short life: lit at full range for its first ~0.4 s, dark after that.
#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

namespace sp {

class SceneLight;

class light_delete : public Component {
private:
    /// Seconds of game time left; the light is lit while this is above kLitAbove.
    float timeout = 0.5f;

public:
    /// The light that flashes.
    Ref<SceneLight> Light{"Light"};

    /// Metres of range while lit.
    static constexpr float kLitRange = 15.f;
    static constexpr float kLitAbove = 0.1f;

    void update() override;

    float timeLeft() const { return timeout; }
};

}  // namespace sp
