// A rocket of the launcher: inert while mounted; once fired it flies ahead with a slow random
// wobble, trails smoke and fire, and bursts on what lies just ahead or after 10 s of flight.
#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Template.h"

namespace sp {

class Rocket : public Component {
public:
    /// Set by the launcher when it fires; nothing happens before.
    bool Activate = false;
    /// Metres per second.
    float Speed = 30.f;

private:
    float timeout = 0.f;
    float lifetimeout = 0.f;
    int _scatter = 0;

public:
    /// Bound of the wobble rate, degrees per second.
    int Scatter = 0;
    /// Created where the rocket bursts: the blast.
    Template physicExplosion;
    /// Created at the same place: what is seen.
    Template graphicExplosion;
    /// Child with a ParticleSystem: the smoke trail, left behind to fade at the burst.
    Ref<SceneObject> Smoke{"Smoke"};
    /// Child with a ParticleSystem: the exhaust flame.
    Ref<SceneObject> Fire{"Fire"};

    /// Metres ahead the rocket looks for something to burst on, and where its bursts appear.
    static constexpr float kLookAhead = 1.4f;
    /// Seconds of flight after which it bursts anyway.
    static constexpr float kLifetime = 10.f;
    /// Seconds the smoke trail stays after the burst.
    static constexpr float kSmokeSeconds = 7.f;

    Rocket();
    /// Bursts: both explosions ahead, the smoke left behind, the rocket removed. Once only.
    void Dead();

    void start() override;
    void update() override;

    int scatterRate() const { return _scatter; }
    float flightSeconds() const { return lifetimeout; }
    bool burst() const { return dead_; }

private:
    void setEmitting(SceneObject* o, bool on);
    bool dead_ = false;
};

}  // namespace sp
