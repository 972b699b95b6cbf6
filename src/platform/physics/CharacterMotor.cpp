/*
 * Keeps a character capsule's position, ground state and vertical speed, and moves it through
 * moveCapsule(). A walking frame adds gravity to the vertical speed, turns velocity into a
 * displacement and passes it to move(), whose flags then decide whether that speed is cleared.
 * Each computed move is remembered with the box its queries covered and a fingerprint of the
 * colliders there, so an identical move in unchanged surroundings is replayed instead of computed.
 * Anything else that affects the outcome, such as new settings, has to invalidate that record.
 */
#include "platform/physics/CharacterMotor.h"

#include "platform/engine/Log.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

namespace sp {

namespace {

bool positive(float v) { return std::isfinite(v) && v > 0.f; }

// Compares bits, so 0 and -0 count as different; a mismatch merely costs a recomputation.
bool sameBits(const vec3& a, const vec3& b) { return std::memcmp(&a, &b, sizeof(vec3)) == 0; }

// Passes queries on and grows a box round everything they could reach.
class ReachRecorder final : public CollisionQuery {
public:
    explicit ReachRecorder(const CollisionQuery& inner) : inner_(inner) {}

    std::optional<RaycastHit> sweepCapsule(const vec3& centre, float radius, float height, const vec3& dir,
                                           float maxDistance) const override {
        // The capsule's bounds at both ends of a straight sweep also enclose everything between.
        // Radius 0.4 swept 1 m along +x from the origin covers x from -0.4 to 1.4, and -0.5 to 1.5
        // once padded.
        const vec3 half(radius, 0.5f * height, radius);
        add(centre, half);
        add(centre + dir * maxDistance, half);
        return inner_.sweepCapsule(centre, radius, height, dir, maxDistance);
    }
    std::optional<RaycastHit> raycast(const vec3& origin, const vec3& dir, float maxDistance) const override {
        add(origin, vec3(0.f));
        add(origin + dir * maxDistance, vec3(0.f));
        return inner_.raycast(origin, dir, maxDistance);
    }
    std::vector<Penetration> penetrations(const vec3& centre, float radius, float height) const override {
        add(centre, vec3(radius, 0.5f * height, radius));
        return inner_.penetrations(centre, radius, height);
    }

    // False when no query was made, as when moveCapsule() turns down non-finite input; lo() and
    // hi() mean nothing then.
    bool any() const { return any_; }
    // Margins and contact thresholds reach a little past a shape's own bounds.
    vec3 lo() const { return lo_ - vec3(kPad); }
    vec3 hi() const { return hi_ + vec3(kPad); }

private:
    static constexpr float kPad = 0.1f;
    void add(const vec3& p, const vec3& half) const {
        // The first shape sets the box outright; merging it with the initial zeros would drag the
        // world origin in.
        if (!any_) {
            lo_ = p - half;
            hi_ = p + half;
            any_ = true;
        } else {
            lo_ = glm::min(lo_, p - half);
            hi_ = glm::max(hi_, p + half);
        }
    }
    const CollisionQuery& inner_;
    // Mutable because the query interface is const while recording has to update the box.
    mutable bool any_ = false;
    mutable vec3 lo_{0.f}, hi_{0.f};
};

}  // namespace

MotorSettings sanitisedMotorSettings(const MotorSettings& in) {
    const MotorSettings defaults;
    MotorSettings s = in;
    std::string fixed;
    auto replace = [&](float& field, float value, const char* name) {
        field = value;
        fixed += concat(" ", name);
    };
    // Radius is settled first because the height and skin checks below depend on it. Radius 0.5
    // with height 0.6 gives height 1.0; radius 0.01 with skin 0.02 gives skin 0.005.
    if (!positive(s.radius)) replace(s.radius, defaults.radius, "radius");
    if (!positive(s.height)) replace(s.height, defaults.height, "height");
    if (s.height < 2.f * s.radius) replace(s.height, 2.f * s.radius, "height(under the diameter)");
    if (!std::isfinite(s.stepOffset) || s.stepOffset < 0.f) replace(s.stepOffset, defaults.stepOffset, "stepOffset");
    if (!std::isfinite(s.slopeLimit) || s.slopeLimit < 0.f || s.slopeLimit > 90.f)
        replace(s.slopeLimit, defaults.slopeLimit, "slopeLimit");
    if (!std::isfinite(s.skinWidth) || s.skinWidth < 0.f || s.skinWidth >= s.radius)
        replace(s.skinWidth, std::min(defaults.skinWidth, s.radius * 0.5f), "skinWidth");
    if (!fixed.empty()) logWarning("physics: character motor settings replaced:", fixed);
    return s;
}

// position_ starts at the origin, which is where the motor stays if teleport() turns down a
// non-finite position.
CharacterMotor::CharacterMotor(const CollisionQuery& query, const MotorSettings& settings, const vec3& position)
    : query_(query), settings_(sanitisedMotorSettings(settings)), position_(0.f) {
    teleport(position);
}

MoveFlags CharacterMotor::move(const vec3& displacement) {
    const bool grounded = flags_.grounded;
    // The outcome depends on start, displacement, grounded state, settings and nearby colliders.
    // The first three are compared here, the fingerprint covers the colliders, and setSettings()
    // drops the record.
    if (last_.valid && last_.wasGrounded == grounded && sameBits(last_.from, position_) &&
        sameBits(last_.displacement, displacement)) {
        // fingerprint() appends, so old contents would spoil the comparison.
        scratch_.clear();
        if (query_.fingerprint(last_.lo, last_.hi, scratch_) && scratch_ == last_.colliders) {
            apply(last_.result);
            return flags_;
        }
    }
    const ReachRecorder recorder(query_);
    const MoveResult r = moveCapsule(recorder, settings_, position_, displacement, grounded);
    // Stays false unless a fingerprint is obtained, so a query that cannot provide one has every
    // move computed in full.
    last_.valid = false;
    if (recorder.any()) {
        last_.colliders.clear();
        last_.lo = recorder.lo();
        last_.hi = recorder.hi();
        if (query_.fingerprint(last_.lo, last_.hi, last_.colliders)) {
            last_.valid = true;
            // Must hold the starting point, so apply() may change position_ only after this.
            last_.from = position_;
            last_.displacement = displacement;
            last_.wasGrounded = grounded;
            last_.result = r;
        }
    }
    apply(r);
    return flags_;
}

void CharacterMotor::apply(const MoveResult& r) {
    position_ = r.position;
    flags_ = r.flags;
    groundNormal_ = r.groundNormal;
}

MoveFlags CharacterMotor::walk(const vec3& horizontalVelocity, float dt) {
    if (!positive(dt) || !std::isfinite(horizontalVelocity.x) || !std::isfinite(horizontalVelocity.z)) {
        logWarning("physics: character walk ignored, needs a finite velocity and a positive dt (got ", dt, ")");
        return flags_;
    }
    // Gravity acts before the move, so a standing character still presses down: from 0 with dt
    // 0.02 the speed becomes -0.1962 and the drop 0.003924 m. Landing resets it to 0, so a steady
    // dt repeats the same displacement and move() can replay it.
    verticalSpeed_ -= gravity_ * dt;
    const MoveFlags f = move({horizontalVelocity.x * dt, verticalSpeed_ * dt, horizontalVelocity.z * dt});
    // Landing and ceilings take the vertical speed; a walk off a ledge keeps falling from 0.
    if (f.grounded && verticalSpeed_ < 0.f) verticalSpeed_ = 0.f;
    if (f.ceiling && verticalSpeed_ > 0.f) verticalSpeed_ = 0.f;
    return f;
}

bool CharacterMotor::jump(float speed) {
    if (!flags_.grounded || !positive(speed)) return false;
    verticalSpeed_ = speed;
    // Blocks a second jump before the next move, and makes that move run without the step lift and
    // ground snapping meant for grounded characters.
    flags_.grounded = false;
    return true;
}

void CharacterMotor::teleport(const vec3& position) {
    if (!std::isfinite(position.x) || !std::isfinite(position.y) || !std::isfinite(position.z)) {
        logWarning("physics: character teleport ignored, non-finite position");
        return;
    }
    position_ = position;
    last_.valid = false;
    // The motor counts as airborne until a move finds ground, so a jump() straight after a
    // teleport is refused.
    flags_ = {};
    groundNormal_ = kUp;
    verticalSpeed_ = 0.f;
}

void CharacterMotor::setVerticalSpeed(float speed) {
    if (std::isfinite(speed))
        verticalSpeed_ = speed;
    else
        logWarning("physics: character vertical speed ignored, not finite");
}

void CharacterMotor::setGravity(float gravity) {
    if (std::isfinite(gravity))
        gravity_ = gravity;
    else
        logWarning("physics: character gravity ignored, not finite");
}

void CharacterMotor::setSettings(const MotorSettings& settings) {
    // The centre stays put, so a new height moves the feet: going from 1.8 to 1.0 raises them by
    // 0.4 m.
    settings_ = sanitisedMotorSettings(settings);
    last_.valid = false;
}

}  // namespace sp
