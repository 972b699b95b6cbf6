// The boss robot's cannon: hit-scan shots at the player while in range, with muzzle flashes and
// flash lights.
#pragma once

#include <optional>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/physics/scene/PhysicsSystem.h"

namespace sp {

class Robot_Move;
class SceneObject;
class SceneLight;
class Transform;

class Robot_Gun : public Component {
private:
    std::optional<SceneHit> Hit;

public:
    /// Half-width of the random spread added to the forward axis, in local direction units.
    float Accuracy = 0.01f;
    /// The muzzle: origin and orientation of each shot.
    Ref<Transform> spawn{"spawn"};
    /// Seconds of game time between shots.
    float RateOfSpeed = 0.5f;

private:
    float _rateofSpeed = 0.f;

public:
    /// Flash objects, each with a ParticleSystem that emits on the frame of a shot.
    std::vector<Ref<Transform>> _MuzzleFlash;
    /// Lights at the muzzle: range 5 for about 0.1 s after a shot, otherwise 0.
    std::vector<Ref<SceneLight>> _Light;

private:
    float timeout = 0.2f;

public:
    /// The robot's walker: whether it may shoot, and the player object.
    Ref<Robot_Move> robot_move{"robot_move"};
    /// Hit points one hit takes from the player.
    int damage = 5;

    /// Metres a shot reaches.
    static constexpr float kRange = 10000.f;
    /// Metres of light range while the flash is on.
    static constexpr float kFlashRange = 5.f;

    /// Every frame: the rate timer, the lights, then a shot or the flashes off.
    void update() override;

    /// The last shot's hit, if any.
    const std::optional<SceneHit>& lastHit() const { return Hit; }
    /// Seconds since the last shot, as the rate timer holds it.
    float rateTimer() const { return _rateofSpeed; }
    int shotsFired() const { return shots_; }

    /// A player without the kit (the arena's) is shot through its "BulletHit" method, which takes
    /// the player's own bullet damage.
    static bool answersBullets(const SceneObject& object);

private:
    bool mayFire() const;
    void fire();
    void setFlashes(bool on);
    int shots_ = 0;
};

}  // namespace sp
