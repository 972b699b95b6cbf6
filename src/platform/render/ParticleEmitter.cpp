#include "platform/render/ParticleEmitter.h"

#include <algorithm>
#include <cmath>

namespace sp {

namespace {
constexpr float kPi = 3.14159265358979f;
constexpr uint64_t kPcgMul = 6364136223846793005ull;

// Different seeds give different states: the multiplier is odd, so multiplying modulo 2^64 loses
// nothing.
uint64_t seedState(uint32_t seed) { return (static_cast<uint64_t>(seed) << 1) * kPcgMul + 0x9e3779b97f4a7c15ull; }

// A unit vector within coneDeg of dir, uniform over the cap.
glm::vec3 coneDirection(glm::vec3 dir, float coneDeg, float u, float v) {
    const float len = glm::length(dir);
    // A direction of almost no length falls back to straight up instead of dividing by zero.
    dir = len > 1e-6f ? dir / len : glm::vec3(0.f, 1.f, 0.f);
    const float cosMax = std::cos(glm::radians(std::clamp(coneDeg, 0.f, 180.f)));
    // Equal steps of the cosine cover equal areas of the cap. For a 90 degree cone, u = 0.5 gives
    // cosT = 0.5, which is 60 degrees off the axis; 180 degrees covers the whole sphere.
    const float cosT = 1.f - u * (1.f - cosMax);
    const float sinT = std::sqrt(std::max(0.f, 1.f - cosT * cosT));
    const float phi = 2.f * kPi * v;
    // The helper must not be parallel to dir, or the cross product would vanish and could not be
    // normalised.
    const glm::vec3 helper = std::fabs(dir.y) < 0.99f ? glm::vec3(0.f, 1.f, 0.f) : glm::vec3(1.f, 0.f, 0.f);
    const glm::vec3 a = glm::normalize(glm::cross(helper, dir));
    const glm::vec3 b = glm::cross(dir, a);
    return dir * cosT + (a * std::cos(phi) + b * std::sin(phi)) * sinT;
}
}  // namespace

ParticleEmitter::ParticleEmitter(ParticleSettings settings, uint32_t seed)
    : settings_(std::move(settings)), seed_(seed), rng_(seedState(seed)) {}

float ParticleEmitter::random01() {
    // PCG32 (XSH RR): small, fast and the same on every platform.
    const uint64_t old = rng_;
    rng_ = old * kPcgMul + 1442695040888963407ull;
    const auto xorshifted = static_cast<uint32_t>(((old >> 18u) ^ old) >> 27u);
    const auto rot = static_cast<uint32_t>(old >> 59u);
    // A rotation to the right; the mask turns a shift by 32, undefined in C++, into 0 when rot is
    // 0.
    const uint32_t r = (xorshifted >> rot) | (xorshifted << ((32u - rot) & 31u));
    // The top 24 bits fit a float exactly, so the result is at least 0 and always below 1.
    return static_cast<float>(r >> 8) * (1.f / 16777216.f);
}

float ParticleEmitter::randomRange(glm::vec2 range) { return range.x + (range.y - range.x) * random01(); }

void ParticleEmitter::setEmitting(bool on) {
    // Only a change from off to on restarts the cycle, so passing true every frame does no harm.
    if (on && !emitting_) {
        cycleTime_ = 0.f;
        spawnDebt_ = 0.f;
    }
    emitting_ = on;
}

// Leaves emitting_ and the pose as they are, so a one-shot emitter that has switched off also
// needs setEmitting(true) to run again.
void ParticleEmitter::reset() {
    particles_.clear();
    rng_ = seedState(seed_);
    cycleTime_ = 0.f;
    spawnDebt_ = 0.f;
}

void ParticleEmitter::emit(int count) {
    for (int i = 0; i < count; ++i) spawn(pos_, rot_, 0.f);
}

void ParticleEmitter::spawn(const glm::vec3& pos, const glm::quat& rot, float age) {
    const ParticleSettings& s = settings_;
    if (static_cast<int>(particles_.size()) >= std::max(s.maxParticles, 0)) return;
    Particle p;
    p.lifetime = std::max(randomRange(s.lifetime), 1e-3f);
    const glm::vec3 dir = coneDirection(s.direction, s.coneAngle, random01(), random01());
    const float speed = randomRange(s.speed);
    glm::vec3 offset(0.f);
    if (s.spawnRadius > 0.f) {
        // Uniform in the ball: a random direction and a cube-root radius.
        offset = coneDirection({0.f, 1.f, 0.f}, 180.f, random01(), random01()) * s.spawnRadius * std::cbrt(random01());
    }
    p.rotation = randomRange(s.startRotation);
    if (age >= p.lifetime) return;
    glm::vec3 gravity = s.gravity;
    if (s.worldSpace) {
        p.position = pos + rot * offset;
        p.velocity = rot * dir * speed;
    } else {
        p.position = offset;
        p.velocity = dir * speed;
        gravity = glm::inverse(rot_) * gravity;
    }
    // Spawned part way through the step: catch up with the time it has already lived.
    p.age = age;
    p.position += p.velocity * age + 0.5f * gravity * age * age;
    p.velocity += gravity * age;
    p.rotation += s.spin * age;
    particles_.push_back(p);
}

void ParticleEmitter::update(float dt, const glm::vec3& worldPos, const glm::quat& worldRot) {
    const glm::vec3 prevPos = havePose_ ? pos_ : worldPos;
    const glm::quat prevRot = havePose_ ? rot_ : worldRot;
    pos_ = worldPos;
    rot_ = worldRot;
    havePose_ = true;
    if (!(dt > 0.f)) return;
    const ParticleSettings& s = settings_;

    const glm::vec3 gravity = s.worldSpace ? s.gravity : glm::inverse(worldRot) * s.gravity;
    const float dragKeep = std::max(0.f, 1.f - s.drag * dt);
    for (Particle& p : particles_) {
        p.age += dt;
        p.velocity += gravity * dt;
        p.velocity *= dragKeep;
        p.position += p.velocity * dt;
        p.rotation += s.spin * dt;
    }
    particles_.erase(std::remove_if(particles_.begin(), particles_.end(),
                                    [](const Particle& p) { return p.age >= p.lifetime; }),
                     particles_.end());

    if (!emitting_) return;
    // Walk the cycle in pieces so bursts fire exactly once per cycle, even across a wrap.
    const float duration = std::max(s.duration, 1e-2f);
    float remaining = dt;
    while (remaining > 0.f && emitting_) {
        const float t0 = cycleTime_;
        const float t1 = std::min(t0 + remaining, duration);
        if (!(t1 > t0)) break;                   // a leftover too small to move the clock
        const float stepStart = dt - remaining;  // seconds into this update
        for (const ParticleBurst& b : s.bursts) {
            if (b.time < t0 || b.time >= t1) continue;
            const float f = (stepStart + (b.time - t0)) / dt;
            const glm::vec3 pos = glm::mix(prevPos, worldPos, f);
            const glm::quat rot = glm::slerp(prevRot, worldRot, f);
            for (int i = 0; i < b.count; ++i) spawn(pos, rot, dt * (1.f - f));
        }
        spawnDebt_ += std::max(s.rate, 0.f) * (t1 - t0);
        const int n = static_cast<int>(spawnDebt_);
        spawnDebt_ -= static_cast<float>(n);
        for (int i = 0; i < n; ++i) {
            const float f = (stepStart + (t1 - t0) * (i + 1.f) / n) / dt;
            spawn(glm::mix(prevPos, worldPos, f), glm::slerp(prevRot, worldRot, f), dt * (1.f - f));
        }
        remaining -= t1 - t0;
        cycleTime_ = t1;
        if (cycleTime_ >= duration) {
            if (s.loop)
                cycleTime_ = 0.f;
            else
                emitting_ = false;
        }
    }
}

void ParticleEmitter::appendBillboards(std::vector<Billboard>& out) const {
    const ParticleSettings& s = settings_;
    out.reserve(out.size() + particles_.size());
    for (const Particle& p : particles_) {
        const float t = std::clamp(p.age / p.lifetime, 0.f, 1.f);
        Billboard b;
        // Local particles are placed with the latest pose, so they follow the emitter.
        b.position = s.worldSpace ? p.position : pos_ + rot_ * p.position;
        b.size = s.startSize + (s.endSize - s.startSize) * t;
        b.color = glm::mix(s.startColor, s.endColor, t);
        b.rotation = p.rotation;
        out.push_back(b);
    }
}

}  // namespace sp
