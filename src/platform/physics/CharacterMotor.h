// Capsule character controller: collide-and-slide over a CollisionQuery, with steps and slopes.
// The motor never applies gravity by itself; move() goes exactly where it is told if it can.
#pragma once

#include "platform/physics/CollisionQuery.h"

#include <cstdint>
#include <vector>

namespace sp {

struct MotorSettings {
    float radius = 0.4f;      ///< metres
    float height = 1.8f;      ///< metres, caps included
    float stepOffset = 0.4f;  ///< metres; the tallest ledge walked onto without jumping
    float slopeLimit = 45.f;  ///< degrees; steeper ground is a wall
    float skinWidth = 0.02f;  ///< metres kept between the capsule and what it touches
};

struct MoveFlags {
    bool grounded = false;  ///< stands on walkable ground
    bool ceiling = false;   ///< an upward move was cut short
    bool sides = false;     ///< touched a wall or a too-steep slope
};

struct MoveResult {
    vec3 position{0.f};
    MoveFlags flags;
    vec3 groundNormal{0.f, 1.f, 0.f};  ///< of the ground stood on; up when not grounded
};

/// Settings with unusable values (non-finite, non-positive sizes, a height under the diameter,
/// limits out of range) replaced by defaults, one warning per call that needed it.
MotorSettings sanitisedMotorSettings(const MotorSettings& settings);

/// One move of the capsule whose centre is at position by displacement (metres): slides along
/// walls, climbs ledges up to stepOffset when wasGrounded, stays off slopes past slopeLimit and
/// sticks to walkable ground it walks down (within stepOffset) when wasGrounded and not rising.
/// Settings must be sanitised.
MoveResult moveCapsule(const CollisionQuery& query, const MotorSettings& settings, const vec3& position,
                       const vec3& displacement, bool wasGrounded);

class CharacterMotor {
public:
    /// position is the capsule centre; the query must outlive the motor.
    explicit CharacterMotor(const CollisionQuery& query, const MotorSettings& settings = {},
                            const vec3& position = vec3{0.f});

    /// Moves by displacement metres this frame; non-finite input is ignored with a warning.
    MoveFlags move(const vec3& displacement);

    /// A walking character's frame: integrates gravity into the vertical speed, moves by
    /// (horizontalVelocity + vertical speed) * dt, and clears the vertical speed on landing or
    /// on hitting a ceiling. horizontalVelocity in m/s (its y is ignored), dt in seconds.
    MoveFlags walk(const vec3& horizontalVelocity, float dt);
    /// Starts a jump at speed m/s if grounded; the next walk() carries it.
    bool jump(float speed);

    /// Capsule centre, metres.
    vec3 position() const { return position_; }
    /// Bottom of the capsule.
    vec3 feetPosition() const { return position_ - kUp * (settings_.height * 0.5f); }
    void teleport(const vec3& position);

    MoveFlags flags() const { return flags_; }
    bool isGrounded() const { return flags_.grounded; }
    vec3 groundNormal() const { return groundNormal_; }

    /// m/s, positive up; what walk() integrates.
    float verticalSpeed() const { return verticalSpeed_; }
    void setVerticalSpeed(float speed);
    /// m/s^2 pulling down in walk(); 9.81 unless changed.
    float gravity() const { return gravity_; }
    void setGravity(float gravity);

    const MotorSettings& settings() const { return settings_; }
    void setSettings(const MotorSettings& settings);

private:
    // The last move, kept while standing: the same move from the same place among the same
    // colliders ends the same, so it is not worked out again.
    struct LastMove {
        bool valid = false;
        vec3 from{0.f}, displacement{0.f};
        bool wasGrounded = false;
        vec3 lo{0.f}, hi{0.f};            ///< the box every query of the move stayed in
        std::vector<uint32_t> colliders;  ///< the query's fingerprint of that box
        MoveResult result;
    };
    void apply(const MoveResult& r);

    const CollisionQuery& query_;
    MotorSettings settings_;
    vec3 position_;
    MoveFlags flags_;
    vec3 groundNormal_{0.f, 1.f, 0.f};
    float verticalSpeed_ = 0.f;
    float gravity_ = 9.81f;
    LastMove last_;
    std::vector<uint32_t> scratch_;
};

}  // namespace sp
