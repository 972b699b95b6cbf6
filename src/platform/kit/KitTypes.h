// What the two halves of the first-person kit tell each other: hits from weapons, and noise
// that enemies hear.
#pragma once

#include <vector>

#include "platform/engine/Math.h"
#include "platform/engine/Ref.h"

namespace sp {

class Engine;
class Transform;

/// Layers of the kit's objects: the player's capsule, enemy hit zones, aid boxes and triggers.
inline constexpr int kLayerPlayer = 8, kLayerEnemy = 9, kLayerPickup = 10;

/// One hit of a weapon (a bullet, a grenade's burst) on something that can be hurt.
struct KitHit {
    float damage = 0.f;
    vec3 point{0.f};
    vec3 direction{0.f, 0.f, 1.f};  ///< the way the shot travelled
    Ref<Transform> shooter;         ///< who fired; empty for world damage
    bool fromPlayer = false;
    bool explosion = false;
};

/// Gunfire and bursts that enemies can hear, kept for one frame by whoever makes them.
struct KitNoise {
    vec3 position{0.f};
    float radius = 0.f;  ///< metres within which it is heard
    bool fromPlayer = true;
};

/// The frame's noises, shared by the kit's components through the engine.
class KitNoiseBoard {
public:
    static void emit(Engine& engine, const KitNoise& noise);
    /// Noises made during the previous and current frame.
    static const std::vector<KitNoise>& recent(Engine& engine);
};

}  // namespace sp
