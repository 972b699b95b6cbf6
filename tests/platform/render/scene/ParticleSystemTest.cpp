// A particle system on a moving object: idle, it does no work, yet it spawns where the object is.
#include <gtest/gtest.h>

#include <functional>

#include "platform/render/scene/RenderComponents.h"
#include "support/EngineFixture.h"

namespace sp::test {
namespace {

class ParticleSystemTest : public EngineFixture {};

TEST_F(ParticleSystemTest, AnIdleSystemSpawnsWhereItsObjectIsNow) {
    ParticleSettings flash;
    flash.rate = 0.f;
    flash.speed = {0.f, 0.f};
    flash.lifetime = {1.f, 1.f};
    flash.gravity = vec3(0.f);
    auto& rig = engine.createObject("Rig");
    auto& muzzle = engine.createObject("Muzzle", &rig.transform());
    muzzle.transform().setLocalPosition({0, 0, 1});
    auto& particles = muzzle.addComponent<ParticleSystem>(flash);
    particles.setEmitting(false);
    step(3);
    EXPECT_TRUE(particles.emitter.idle());

    struct Case {
        const char* how;
        std::function<void()> start;
    } cases[] = {{"a direct emit", [&] { particles.emit(4); }},
                 {"a direct emit while on without a rate",
                  [&] {
                      particles.setEmitting(true);
                      particles.emit(4);
                  }},
                 {"switched on", [&] {
                      particles.emitter.settings().rate = 600.f;
                      particles.setEmitting(true);
                  }}};
    float x = 0.f;
    for (const Case& c : cases) {
        x += 10.f;
        rig.transform().setPosition({x, 0, 0});  // the rig moves while the system is idle
        step(2);
        c.start();
        step(1);
        particles.setEmitting(false);
        particles.emitter.settings().rate = 0.f;
        ASSERT_GT(particles.emitter.aliveCount(), 0u) << c.how;
        for (const Particle& p : particles.emitter.particles())
            EXPECT_NEAR(glm::length(p.position - vec3(x, 0, 1)), 0.f, 1e-3f) << c.how;
        step(90);  // they die out and it is idle again
        EXPECT_TRUE(particles.emitter.idle()) << c.how;
    }
}

}  // namespace
}  // namespace sp::test
