#include "platform/render/ParticleEmitter.h"

#include <gtest/gtest.h>
#include <glm/gtc/quaternion.hpp>

namespace sp {
namespace {

// The identity rotation; glm's constructor takes w first.
const glm::quat kNoTurn(1.f, 0.f, 0.f, 0.f);

ParticleSettings steady(float rate, float life) {
    ParticleSettings s;
    s.rate = rate;
    // Equal limits leave no spread, so tests can tell exactly when a particle expires.
    s.lifetime = {life, life};
    s.maxParticles = 1000;
    return s;
}

void run(ParticleEmitter& e, float seconds, glm::vec3 pos = glm::vec3(0.f), glm::quat rot = kNoTurn,
         float dt = 1.f / 60.f) {
    for (float t = 0.f; t < seconds - 1e-5f; t += dt) e.update(dt, pos, rot);
}

TEST(ParticleTest, RateSpawnsEvenlyAndLifetimeRemoves) {
    ParticleEmitter e(steady(100.f, 0.5f));
    run(e, 1.f);
    // In steady state about rate * lifetime are alive.
    EXPECT_NEAR(static_cast<float>(e.aliveCount()), 50.f, 2.f);
    for (const Particle& p : e.particles()) EXPECT_LT(p.age, p.lifetime);
}

TEST(ParticleTest, SwitchingOffLetsLiveParticlesFinish) {
    ParticleEmitter e(steady(50.f, 1.f));
    run(e, 0.5f);
    const size_t alive = e.aliveCount();
    ASSERT_GT(alive, 20u);
    e.setEmitting(false);
    // The oldest particles reach their 1 second life about now while the youngest are near 0.5, so
    // some must remain. The further 0.6 seconds outlast those too.
    run(e, 0.5f);
    EXPECT_GT(e.aliveCount(), 0u) << "live ones keep going";
    EXPECT_LE(e.aliveCount(), alive) << "nothing new spawns";
    EXPECT_FALSE(e.finished());
    run(e, 0.6f);
    EXPECT_EQ(e.aliveCount(), 0u);
    // Finished needs both: emission switched off and no particle left.
    EXPECT_TRUE(e.finished());
    e.setEmitting(true);
    run(e, 0.2f);
    EXPECT_GT(e.aliveCount(), 0u);
}

TEST(ParticleTest, CountNeverExceedsMax) {
    ParticleSettings s = steady(1000.f, 5.f);
    s.maxParticles = 40;
    // The burst alone exceeds the limit, and with a life of 5 seconds nothing expires during the 2
    // seconds of the loop to make room.
    s.bursts = {{0.f, 500}};
    ParticleEmitter e(s);
    for (int i = 0; i < 120; ++i) {
        e.update(1.f / 60.f, glm::vec3(0.f), kNoTurn);
        ASSERT_LE(e.aliveCount(), 40u);
    }
    e.emit(100);
    EXPECT_EQ(e.aliveCount(), 40u);
}

TEST(ParticleTest, SameSeedSameParticlesOtherSeedOthers) {
    ParticleSettings s = steady(30.f, 2.f);
    s.speed = {1.f, 5.f};
    s.coneAngle = 60.f;
    s.spawnRadius = 0.5f;
    s.gravity = {0.f, -9.81f, 0.f};
    ParticleEmitter a(s, 42), b(s, 42), c(s, 43);
    // The three emitters get identical steps and poses, so only the seed can make them differ.
    for (ParticleEmitter* e : {&a, &b, &c}) run(*e, 1.f, {1, 2, 3}, glm::angleAxis(0.3f, glm::vec3(0, 1, 0)));
    // Also guards the loop below, which indexes both lists by the count of a.
    ASSERT_EQ(a.aliveCount(), b.aliveCount());
    ASSERT_GT(a.aliveCount(), 10u);
    for (size_t i = 0; i < a.aliveCount(); ++i) {
        EXPECT_EQ(a.particles()[i].position, b.particles()[i].position);
        EXPECT_EQ(a.particles()[i].velocity, b.particles()[i].velocity);
    }
    EXPECT_NE(a.particles()[0].position, c.particles()[0].position);
    // reset() replays the same sequence.
    a.reset();
    run(a, 1.f, {1, 2, 3}, glm::angleAxis(0.3f, glm::vec3(0, 1, 0)));
    EXPECT_EQ(a.particles()[0].position, b.particles()[0].position);
}

TEST(ParticleTest, BurstsFireOncePerCycleAndOneShotsStop) {
    // No steady rate and a life longer than the run: the number alive is the number spawned by
    // bursts.
    ParticleSettings s = steady(0.f, 10.f);
    s.duration = 1.f;
    s.bursts = {{0.f, 5}, {0.5f, 3}};
    ParticleEmitter looping(s);
    run(looping, 2.5f);  // cycles at 0, 1, 2 fire the first burst; 0.5, 1.5 the second
    EXPECT_EQ(looping.aliveCount(), 3u * 5u + 2u * 3u);
    s.loop = false;
    ParticleEmitter once(s);
    run(once, 2.5f);
    EXPECT_EQ(once.aliveCount(), 8u);
    EXPECT_FALSE(once.emitting());
}

TEST(ParticleTest, DirectionConeGravityAndSpace) {
    ParticleSettings s = steady(200.f, 3.f);
    s.direction = {0.f, 0.f, 1.f};  // local forward
    s.coneAngle = 10.f;
    s.speed = {2.f, 2.f};
    ParticleEmitter e(s);
    // Emitter turned to face +X: particles leave along +X within the cone.
    const glm::quat faceRight = glm::angleAxis(glm::radians(90.f), glm::vec3(0, 1, 0));
    // The quarter turn about Y takes local +Z to +X. The check below measures coneAngle from the
    // axis to the edge, not across the whole cone.
    e.update(0.1f, glm::vec3(0.f), faceRight);
    ASSERT_GT(e.aliveCount(), 5u);
    for (const Particle& p : e.particles())
        EXPECT_GT(glm::dot(glm::normalize(p.velocity), glm::vec3(1, 0, 0)), std::cos(glm::radians(10.f)) - 1e-4f);

    // Gravity bends world-space particles down.
    ParticleSettings g = steady(0.f, 5.f);
    g.speed = {0.f, 0.f};
    g.gravity = {0.f, -10.f, 0.f};
    ParticleEmitter falling(g);
    falling.update(0.f, glm::vec3(0.f), kNoTurn);
    falling.emit(1);
    // Free fall gives -0.5 * 10 * 1 = -5. Simple Euler steps are off by about 10 * dt / 2, which
    // is 0.005 here but 0.083 at the default step, beyond the tolerance.
    run(falling, 1.f, glm::vec3(0.f), kNoTurn, 0.001f);
    EXPECT_NEAR(falling.particles()[0].position.y, -5.f, 0.05f);

    // Local-space particles ride along when the emitter moves; world-space ones stay behind.
    g.gravity = glm::vec3(0.f);
    g.worldSpace = false;
    ParticleEmitter local(g);
    g.worldSpace = true;
    ParticleEmitter world(g);
    for (ParticleEmitter* p : {&local, &world}) {
        p->update(0.f, glm::vec3(0.f), kNoTurn);
        p->emit(1);
        // Only the emitter moves, by 10 along X; with no speed and no gravity the particles have
        // no motion of their own.
        p->update(0.1f, {10.f, 0.f, 0.f}, kNoTurn);
    }
    std::vector<Billboard> lb, wb;
    local.appendBillboards(lb);
    world.appendBillboards(wb);
    ASSERT_EQ(lb.size(), 1u);
    EXPECT_NEAR(lb[0].position.x, 10.f, 1e-4f);
    EXPECT_NEAR(wb[0].position.x, 0.f, 1e-4f);
}

TEST(ParticleTest, BillboardsInterpolateSizeAndColourOverLife) {
    ParticleSettings s = steady(0.f, 1.f);
    s.speed = {0.f, 0.f};
    s.startSize = 1.f;
    s.endSize = 0.f;
    s.startColor = {1, 0, 0, 1};
    s.endColor = {0, 0, 1, 0};
    ParticleEmitter e(s);
    e.update(0.f, glm::vec3(0.f), kNoTurn);
    e.emit(1);
    // A quarter of the 1 second life has passed, so size, red and alpha, which each run from 1 to
    // 0, stand at 0.75.
    e.update(0.25f, glm::vec3(0.f), kNoTurn);
    std::vector<Billboard> out;
    e.appendBillboards(out);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_NEAR(out[0].size, 0.75f, 1e-5f);
    EXPECT_NEAR(out[0].color.x, 0.75f, 1e-5f);
    EXPECT_NEAR(out[0].color.w, 0.75f, 1e-5f);
}

TEST(ParticleTest, MovingEmitterTrailsEvenly) {
    // Spawns within a step are spread along the path, not bunched at its end.
    ParticleSettings s = steady(100.f, 5.f);
    s.speed = {0.f, 0.f};
    ParticleEmitter e(s);
    // Sets the start of the path at the origin, so that the next update has a stretch to spread
    // its spawns over.
    e.update(0.f, glm::vec3(0.f), kNoTurn);
    e.update(0.1f, {10.f, 0.f, 0.f}, kNoTurn);
    // 100 per second for 0.1 seconds makes 10 spawns over 10 units, about one per unit: the first
    // lies near 1 and the last at the end of the path.
    ASSERT_EQ(e.aliveCount(), 10u);
    float minX = 1e9f, maxX = -1e9f;
    for (const Particle& p : e.particles()) minX = std::min(minX, p.position.x), maxX = std::max(maxX, p.position.x);
    EXPECT_LT(minX, 1.5f);
    EXPECT_NEAR(maxX, 10.f, 1e-3f);
}

}  // namespace
}  // namespace sp
