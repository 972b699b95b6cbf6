// A sampled pose: transform channels per track path. Channels a clip does not animate are left out.
#pragma once

#include <functional>
#include <map>
#include <string>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace sp {

struct TrackPose {
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 scale{1.0f};
    bool hasPosition = false;
    bool hasRotation = false;
    bool hasScale = false;
    /// How much of the pose the playing clips claim, 0..1: below 1 (fading in from nothing) the
    /// applier may blend from the object's rest transform; the channels above are already normalised.
    float weight = 0.0f;
};

/// Keyed by target path: "" is the root, "arm/hand" a descendant.
using Pose = std::map<std::string, TrackPose, std::less<>>;

}  // namespace sp
