// Scene 6, the arena: a walled steel yard where the player fights the two boss robots in turn.
#pragma once

#include <string>
#include <vector>

#include "ids/GameIds.h"
#include "platform/engine/Math.h"

namespace sp {

class Engine;

/// Builds the arena into the scene being loaded (scene 6's build step).
void buildArenaScene(Engine& engine);

/// A free floor spot of the arena, clear of cover, fire and the robots' paths, for props that
/// dress it later (crates, barrels, lamps).
struct ArenaSpot {
    std::string name;
    vec3 at;
    float yaw = 0.f;
};
/// Where dressing props may stand, named "Dressing0".. in this order.
const std::vector<ArenaSpot>& arenaDressingSpots();

/// Where the arena's loose crates stand, the first one at the player's side.
const std::vector<vec3>& arenaCrateSpots();

}  // namespace sp
