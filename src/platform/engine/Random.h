// The engine's seedable random generator and 2D Perlin noise.
#pragma once

#include <cstdint>

#include "platform/engine/Math.h"

namespace sp {

class Random {
public:
    explicit Random(uint64_t seed = 0x5eed) { setSeed(seed); }
    void setSeed(uint64_t seed);
    uint64_t seed() const { return seed_; }

    /// An int in [min, max): the top is excluded; max <= min gives min.
    int range(int min, int max);
    /// A float in [min, max]: both ends included.
    float range(float min, float max);
    /// A float in [0, 1].
    float value();
    vec3 insideUnitSphere();
    vec3 onUnitSphere();
    vec2 insideUnitCircle();
    uint64_t next();
    /// The generator's full state, for state hashes.
    uint64_t state() const { return s_[0] ^ (s_[1] << 1) ^ (s_[2] << 2) ^ (s_[3] << 3); }

private:
    uint64_t seed_ = 0;
    uint64_t s_[4]{};
};

/// Smooth 2D Perlin noise, roughly in [0, 1]; the same inputs always give the same value.
float perlinNoise(float x, float y);

}  // namespace sp
