// Holds the game while the screen is taller than wide: a card asks the player to turn the phone,
// and the app stays paused (as under an ad card) until the screen is landscape again.
#pragma once

#include "platform/engine/Ref.h"
#include "platform/engine/System.h"

namespace sp {

class Engine;
class SceneObject;

class PortraitGuard : public System {
public:
    SystemPhase phase() const override { return SystemPhase::Input; }
    explicit PortraitGuard(Engine& engine);

    /// Over every canvas but the pad's focus frame.
    static constexpr int kSortOrder = 1 << 20;

    void beginFrame() override;

private:
    void show(bool portrait);

    Engine& engine_;
    Ref<SceneObject> card_;
};

}  // namespace sp
