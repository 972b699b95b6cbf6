// CPU particle simulation; it knows nothing of GL and hands billboards to the draw list.
#pragma once

#include "platform/render/DrawList.h"

#include <cstdint>
#include <vector>

namespace sp {

struct ParticleBurst {
    float time = 0.f;  ///< seconds into the emitter's cycle
    int count = 10;
};

struct ParticleSettings {
    float rate = 10.f;                        ///< particles per second while emitting
    std::vector<ParticleBurst> bursts;        ///< fired once per cycle while emitting
    float duration = 1.f;                     ///< seconds per cycle
    bool loop = true;                         ///< without it, emitting switches off after one cycle
    glm::vec2 lifetime{1.f, 1.5f};            ///< seconds, min and max
    glm::vec2 speed{1.f, 2.f};                ///< metres per second at spawn, min and max
    glm::vec3 direction{0.f, 1.f, 0.f};       ///< in the emitter's local space
    float coneAngle = 25.f;                   ///< degrees off direction, uniformly over the cone's cap
    float spawnRadius = 0.f;                  ///< metres: spawn inside a sphere around the emitter
    glm::vec3 gravity{0.f, 0.f, 0.f};         ///< metres per second squared, world space
    float drag = 0.f;                         ///< per second: fraction of speed lost
    float startSize = 0.2f, endSize = 0.05f;  ///< metres, over each particle's life
    glm::vec4 startColor = kWhite;
    glm::vec4 endColor{1.f, 1.f, 1.f, 0.f};
    glm::vec2 startRotation{0.f, 360.f};  ///< degrees, min and max
    float spin = 0.f;                     ///< degrees per second
    bool worldSpace = true;               ///< false: particles move with the emitter
    int maxParticles = 200;               ///< new particles are dropped when this many live
};

struct Particle {
    glm::vec3 position{0.f};  ///< world or emitter-local, per worldSpace
    glm::vec3 velocity{0.f};
    float age = 0.f, lifetime = 1.f;
    float rotation = 0.f;
};

class ParticleEmitter {
public:
    explicit ParticleEmitter(ParticleSettings settings = {}, uint32_t seed = 1);

    /// Advances the simulation by dt seconds of game time; call once per frame with the emitter's
    /// current world pose. Spawns along the way from the previous pose, so fast emitters trail evenly.
    void update(float dt, const glm::vec3& worldPos, const glm::quat& worldRot);
    /// Switching off stops spawning; live particles finish their lives. Switching on restarts the cycle.
    void setEmitting(bool on);
    bool emitting() const { return emitting_; }
    /// Spawns count particles at the current pose now, on or off.
    void emit(int count);
    /// The pose emit() spawns at and the next update() trails from; forgetPose() leaves none
    /// (the next update then starts where it is given).
    void setPose(const glm::vec3& worldPos, const glm::quat& worldRot) {
        pos_ = worldPos;
        rot_ = worldRot;
        havePose_ = true;
    }
    void forgetPose() { havePose_ = false; }
    bool hasPose() const { return havePose_; }
    /// Removes every particle and restarts the cycle (and the random sequence, from the seed).
    void reset();

    size_t aliveCount() const { return particles_.size(); }
    /// Not emitting and nothing alive.
    bool finished() const { return !emitting_ && particles_.empty(); }
    /// Nothing alive and nothing an update could spawn: off, or on in a loop without rate or
    /// bursts (a flash that only ever emits directly).
    bool idle() const {
        return particles_.empty() &&
               (!emitting_ || (!(settings_.rate > 0.f) && settings_.bursts.empty() && settings_.loop));
    }
    const std::vector<Particle>& particles() const { return particles_; }
    const ParticleSettings& settings() const { return settings_; }
    ParticleSettings& settings() { return settings_; }

    /// Appends one billboard per live particle, in world space.
    void appendBillboards(std::vector<Billboard>& out) const;

private:
    float random01();
    float randomRange(glm::vec2 range);
    void spawn(const glm::vec3& pos, const glm::quat& rot, float age);

    ParticleSettings settings_;
    uint32_t seed_;
    uint64_t rng_;
    std::vector<Particle> particles_;
    bool emitting_ = true;
    bool havePose_ = false;
    float cycleTime_ = 0.f;
    float spawnDebt_ = 0.f;
    glm::vec3 pos_{0.f};
    glm::quat rot_{1.f, 0.f, 0.f, 0.f};
};

}  // namespace sp
