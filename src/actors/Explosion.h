// An explosion area: for the 0.2 s it lives, every frame it hurts robots and the arena player in
// its sphere and pushes loose bodies, turning props tagged "CanBeRigidbody" into bodies first.
#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace sp {

class SceneObject;

class Explosion : public Component {
public:
    /// Metres of the sphere and of the push.
    float Radius = 5.f;
    /// Strength of the push (newtons at the centre, falling to nothing at Radius).
    float Force = 500.f;

    /// Seconds of game time from the first frame to the object's removal.
    static constexpr float kLifetime = 0.2f;
    /// The wire sphere a scene editor draws at Radius.
    static constexpr vec4 kGizmoColor{1.f, 0.f, 0.f, 1.f};

    /// Every frame: the effects on each collider in the sphere, then the (first-wins) removal.
    void update() override;

    /// The arena player's health hook: calls "Del" on a component named "Health" of the object, if
    /// there is one. The arena's Health exposes "Del"; objects without one are left alone. Returns
    /// whether a Health was told.
    static bool tellArenaHealth(SceneObject& object);

private:
    void makeLoose(SceneObject& object);
};

}  // namespace sp
