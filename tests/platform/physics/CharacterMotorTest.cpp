// The motor against infinite planes: exact geometry, no physics engine involved.
#include "PhysicsTestUtil.h"
#include "platform/physics/CharacterMotor.h"

#include <gtest/gtest.h>

#include <cmath>

namespace sp {
namespace {

// Solid where dot(normal, x) < offset.
struct Plane {
    // Unit length, pointing out of the solid into free space.
    vec3 normal;
    // Where the surface lies along the normal, measured from the origin.
    float offset;
};

// Answers the motor's three queries in closed form, so that an error in a test comes from the
// motor and not from a collision engine's tolerances. Directions are taken to be unit vectors, as
// the distances returned are measured along them.
class PlaneWorld : public CollisionQuery {
public:
    std::vector<Plane> planes;

    void addFloor(float y = 0.f) { planes.push_back({kUp, y}); }
    // Wall facing -X, solid beyond x.
    void addWallAtX(float x) { planes.push_back({{-1, 0, 0}, -x}); }
    // The offset is negated along with the normal. A wall at z = 2 gets offset -2, and a point at
    // z = 3 has a dot product of -3, below that and therefore solid.
    void addWallAtZ(float z) { planes.push_back({{0, 0, -1}, -z}); }
    void addCeiling(float y) { planes.push_back({{0, -1, 0}, -y}); }
    // Slope rising towards +X from its foot at x0, angle in degrees.
    void addSlope(float x0, float degrees) {
        const float a = degrees * kDeg2Rad;
        const vec3 n{-std::sin(a), std::cos(a), 0.f};
        // Any point on the surface gives the offset, and the foot is the one known. For 30 degrees
        // at x0 = 2 the normal is (-0.5, 0.87, 0) and the offset -1.
        planes.push_back({n, glm::dot(n, vec3{x0, 0, 0})});
    }

    std::optional<RaycastHit> sweepCapsule(const vec3& centre, float radius, float height, const vec3& dir,
                                           float maxDistance) const override {
        std::optional<RaycastHit> best;
        // From the centre to the middle of an end cap: 0.9 - 0.4 = 0.5 m with the default
        // settings.
        const vec3 axis = kUp * (height * 0.5f - radius);
        for (const Plane& p : planes) {
            const float rate = glm::dot(p.normal, dir);
            // Moving away from the plane or along it cannot hit it. This also keeps the division
            // below away from zero.
            if (rate > -1e-6f) continue;
            // Of the two end caps, the one nearer the solid touches first: the lower one for a
            // floor, the upper one for a ceiling.
            const vec3 end = glm::dot(p.normal, axis) > 0.f ? centre - axis : centre + axis;
            const float gap = glm::dot(p.normal, end) - radius - p.offset;
            // The gap is measured along the normal but travel along the direction, so a gap of 0.1
            // m closed at a rate of 0.5 takes 0.2 m. A capsule that already overlaps is reported
            // at distance zero, not behind its start.
            const float t = std::max(0.f, gap / -rate);
            // On a tie the plane added first stays the hit.
            if (t > maxDistance || (best && t >= best->distance)) continue;
            best = RaycastHit{end + dir * t - p.normal * radius, p.normal, t, {}, 0};
        }
        return best;
    }

    std::optional<RaycastHit> raycast(const vec3& origin, const vec3& dir, float maxDistance) const override {
        std::optional<RaycastHit> best;
        for (const Plane& p : planes) {
            const float rate = glm::dot(p.normal, dir);
            const float gap = glm::dot(p.normal, origin) - p.offset;
            // Unlike the sweep, a ray that starts inside the solid does not hit that plane.
            if (rate > -1e-6f || gap < 0.f) continue;
            const float t = gap / -rate;
            if (t > maxDistance || (best && t >= best->distance)) continue;
            best = RaycastHit{origin + dir * t, p.normal, t, {}, 0};
        }
        return best;
    }

    std::vector<Penetration> penetrations(const vec3& centre, float radius, float height) const override {
        std::vector<Penetration> out;
        const vec3 axis = kUp * (height * 0.5f - radius);
        for (const Plane& p : planes) {
            const vec3 end = glm::dot(p.normal, axis) > 0.f ? centre - axis : centre + axis;
            const float gap = glm::dot(p.normal, end) - radius - p.offset;
            // Depth is positive, and moving that far along the normal just clears the plane. Mere
            // contact, a gap of zero, is not a penetration.
            if (gap < 0.f) out.push_back({p.normal, -gap, {}});
        }
        return out;
    }
};

constexpr float kFrame = 1.f / 60.f;

class MotorOnPlanes : public ::testing::Test {
protected:
    PlaneWorld planes;
    MotorSettings settings;  // radius 0.4, height 1.8, skin 0.02
    // Resting height of the centre: 0.9 + 0.02 = 0.92 m, since the motor keeps a skin's width off
    // the ground.
    float standingY() const { return settings.height * 0.5f + settings.skinWidth; }
    CharacterMotor makeMotor(const vec3& at) { return CharacterMotor(planes, settings, at); }
    void walk(CharacterMotor& m, const vec3& velocity, float seconds) {
        // Rounded, because the division can fall just short of a whole number and truncating it
        // would lose a frame.
        for (int i = 0; i < int(std::lround(seconds / kFrame)); ++i) m.walk(velocity, kFrame);
    }
};

TEST_F(MotorOnPlanes, WalksOnFlatGroundAtItsSpeed) {
    planes.addFloor();
    CharacterMotor m = makeMotor({0, standingY(), 0});
    // A frame without movement lets the motor find the floor before its state is checked.
    m.walk({0, 0, 0}, kFrame);
    ASSERT_TRUE(m.isGrounded());
    for (int i = 0; i < 60; ++i) {
        m.walk({3, 0, 0}, kFrame);
        ASSERT_TRUE(m.isGrounded()) << "frame " << i;
        ASSERT_NEAR(m.position().y, standingY(), 1e-3f);
    }
    EXPECT_NEAR(m.position().x, 3.f, 1e-3f);
    EXPECT_FALSE(m.flags().sides);
}

TEST_F(MotorOnPlanes, SlidesAlongAWallKeepingTheTangentialPart) {
    planes.addFloor();
    planes.addWallAtX(2.f);
    CharacterMotor m = makeMotor({1.f, standingY(), 0});
    m.walk({0, 0, 0}, kFrame);
    walk(m, {3, 0, 3}, 1.f);
    // 2 - 0.4 - 0.02 = 1.58. The motor gets there after 0.58 m and slides for the rest of the
    // second.
    EXPECT_NEAR(m.position().x, 2.f - settings.radius - settings.skinWidth, 2e-3f);
    EXPECT_NEAR(m.position().z, 3.f, 1e-2f) << "the wall does not slow the slide";
    EXPECT_TRUE(m.flags().sides);
    EXPECT_TRUE(m.flags().grounded);
}

TEST_F(MotorOnPlanes, StopsInACornerWithoutBackingOff) {
    planes.addFloor();
    planes.addWallAtX(2.f);
    planes.addWallAtZ(2.f);
    CharacterMotor m = makeMotor({0, standingY(), 0});
    float lastX = 0.f, lastZ = 0.f;
    // Two seconds would carry it 4 m and 6 m, far past the limit of 1.58 on both axes, so most
    // frames press into the corner. Checking each frame catches a bounce that the final position
    // would hide.
    for (int i = 0; i < 120; ++i) {
        m.walk({2, 0, 3}, kFrame);
        EXPECT_GE(m.position().x, lastX - 1e-4f);
        EXPECT_GE(m.position().z, lastZ - 1e-4f);
        lastX = m.position().x;
        lastZ = m.position().z;
    }
    const float limit = 2.f - settings.radius - settings.skinWidth;
    EXPECT_NEAR(m.position().x, limit, 2e-3f);
    EXPECT_NEAR(m.position().z, limit, 2e-3f);
}

TEST_F(MotorOnPlanes, SlopeLimitDecidesWhatIsClimbed) {
    for (float degrees : {30.f, 60.f}) {
        SCOPED_TRACE(degrees);
        // The fixture's planes live on between the two angles, so the first slope has to go before
        // the second is added.
        planes.planes.clear();
        planes.addFloor();
        planes.addSlope(2.f, degrees);
        CharacterMotor m = makeMotor({0, standingY(), 0});
        walk(m, {3, 0, 0}, 2.f);
        if (degrees < settings.slopeLimit) {
            // Of the 6 m walked about 4 lie beyond the foot, which at 30 degrees lifts the motor
            // by 2 m or more.
            EXPECT_GT(m.position().y, standingY() + 1.5f) << "walked up";
            EXPECT_TRUE(m.isGrounded());
        } else {
            EXPECT_NEAR(m.position().y, standingY(), 0.02f) << "stayed at the foot";
            EXPECT_LT(m.position().x, 2.f);
            // A slope too steep to climb counts as a wall.
            EXPECT_TRUE(m.flags().sides);
        }
    }
}

TEST_F(MotorOnPlanes, StaysGroundedWalkingDownASlope) {
    planes.addSlope(-100.f, 30.f);  // rises towards +X through the whole walk
    const float x0 = 5.f;
    const float surface = (x0 + 100.f) * std::tan(30.f * kDeg2Rad);
    // Starts a little above the surface, and the half second that follows lets it drop and settle.
    CharacterMotor m = makeMotor({x0, surface + 1.5f, 0});
    walk(m, {0, 0, 0}, 0.5f);
    ASSERT_TRUE(m.isGrounded());
    // Each frame moves 6.7 cm across while the ground falls away by 3.8 cm. Gravity from rest
    // gives just 0.3 cm in a frame, so the motor has to follow the ground down or it would be
    // airborne.
    for (int i = 0; i < 60; ++i) {
        m.walk({-4, 0, 0}, kFrame);
        ASSERT_TRUE(m.isGrounded()) << "frame " << i;
    }
    EXPECT_NEAR(m.position().x, x0 - 4.f, 0.05f);
}

TEST_F(MotorOnPlanes, FallsWithGravityAndLands) {
    planes.addFloor();
    CharacterMotor m = makeMotor({0, 20.f, 0});
    walk(m, {0, 0, 0}, 1.f);
    // 60 frames of semi-implicit Euler: drop = g dt^2 n (n + 1) / 2.
    const float drop = 9.81f * kFrame * kFrame * 60.f * 61.f / 2.f;
    EXPECT_NEAR(m.position().y, 20.f - drop, 1e-3f);
    EXPECT_FALSE(m.isGrounded());
    // Sixty frames of 1/60 s add up to one second of gravity.
    EXPECT_NEAR(m.verticalSpeed(), -9.81f, 1e-3f);
    walk(m, {0, 0, 0}, 3.f);
    EXPECT_TRUE(m.isGrounded());
    EXPECT_NEAR(m.position().y, standingY(), 1e-3f);
    EXPECT_EQ(m.verticalSpeed(), 0.f);
}

TEST_F(MotorOnPlanes, JumpStopsAtTheCeiling) {
    planes.addFloor();
    planes.addCeiling(2.5f);
    CharacterMotor m = makeMotor({0, standingY(), 0});
    m.walk({0, 0, 0}, kFrame);
    // The head is at 1.82 m and has 0.66 m of room below the ceiling's skin. A free jump at 6 m/s
    // would rise 1.8 m, so it must hit.
    ASSERT_TRUE(m.jump(6.f));
    bool hitCeiling = false;
    // Stops on the first frame that reports the ceiling, so the checks below see the state right
    // at the hit and while still in the air.
    for (int i = 0; i < 30 && !hitCeiling; ++i) hitCeiling = m.walk({0, 0, 0}, kFrame).ceiling;
    EXPECT_TRUE(hitCeiling);
    EXPECT_LE(m.position().y + settings.height * 0.5f, 2.5f - settings.skinWidth + 1e-3f);
    EXPECT_LE(m.verticalSpeed(), 0.f);
    EXPECT_FALSE(m.jump(6.f)) << "no jumping in mid-air";
}

TEST_F(MotorOnPlanes, PushedOutOfGeometryThatMovedIntoIt) {
    planes.addFloor(0.3f);  // the floor rose through the feet
    CharacterMotor m = makeMotor({0, standingY(), 0});
    // The move itself is tiny and points down, so a rise can come only from being pushed out of
    // the 0.28 m overlap.
    m.move({0, -0.01f, 0});
    EXPECT_GE(m.position().y - settings.height * 0.5f, 0.3f);
}

TEST_F(MotorOnPlanes, BadInputWarnsAndStaysPut) {
    planes.addFloor();
    CharacterMotor m = makeMotor({0, standingY(), 0});
    takeLogLines();
    m.move({std::nanf(""), 0, 0});
    m.walk({1, 0, 0}, -1.f);
    m.teleport({0, std::nanf(""), 0});
    // One warning for each of the three calls; the position below shows that none of them took
    // partial effect.
    EXPECT_EQ(testutil::countWarnings(takeLogLines()), 3);
    EXPECT_EQ(m.position(), vec3(0, standingY(), 0));

    MotorSettings bad;
    bad.radius = -1.f;
    bad.slopeLimit = 120.f;
    const MotorSettings fixed = sanitisedMotorSettings(bad);
    // Two bad fields share one warning. The count starts from zero because the check above has
    // emptied the log.
    EXPECT_EQ(testutil::countWarnings(takeLogLines()), 1);
    EXPECT_GT(fixed.radius, 0.f);
    EXPECT_LE(fixed.slopeLimit, 90.f);
}

}  // namespace
}  // namespace sp
