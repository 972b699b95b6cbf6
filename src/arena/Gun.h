// The arena's assault rifle: idle, aim, reload states, one hit-scan shot per press with a small
// spread, robot damage, pushes, metal marks, a muzzle flash and light, and the rounds counter.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/anim/AnimClip.h"
#include "platform/audio/Clip.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Template.h"
#include "platform/physics/scene/PhysicsSystem.h"

namespace sp {

class SceneLight;
namespace ui {
class ScreenText;
}

using ClipRef = std::shared_ptr<const AnimClip>;

class Gun : public Component {
public:
    /// The first-person camera: its camera's field of view, its LookSensitivity, the rays' origin.
    Ref<SceneObject> camera1{"camera1"};
    /// Mark left on metal, parented to what was hit.
    Template metalHit;
    /// Sparks on metal.
    Template MetalSparks;
    /// Object with a ParticleSystem that emits on the frame of a shot only.
    Ref<SceneObject> MuzzleFlash{"MuzzleFlash"};
    /// Range 15 for 0.1 s after a shot, 0 otherwise.
    Ref<SceneLight> Light{"Light"};

private:
    std::optional<SceneHit> Hit;

public:
    /// Seconds of game time a shot needs strictly more than since the last.
    float RateOfSpeed = 0.5f;

private:
    float _rateofSpeed = 0.f;

public:
    int curAmmo = 0;
    int maxAmmo = 12;
    /// Spare rounds.
    int inventoryAmmo = 24;

private:
    float timeout = 0.2f;

public:
    ClipPtr Shoot;
    ClipPtr Reloaded;
    /// Half-width of the spread added to the local forward axis.
    float Accuracy = 0.01f;
    Ref<ui::ScreenText> bulletGUI{"bulletGUI"};
    /// 0 idle, 1 aim requested, 2 un-aim requested, 3 aimed, 4 reloading.
    int svumode = 0;

private:
    float svureload = 0.f;

public:
    /// Not read: robots lose their own gun_damage.
    int damage = 0;
    ClipRef _Idle, _Reload, _Shoot, _AimOn, _AimOff, _AimShoot, _AimIdle;

private:
    std::string _idle_, _reload_, _shoot_, _aimon_, _aimoff_, _aimshoot_, _aimidle_;

public:
    bool aim = false;

    Gun();
    /// The refill alone, with no change of state and no sound.
    void Reload();

    void update() override;
    /// Writes the counter.
    void onGUI() override;

    float rateTimer() const { return _rateofSpeed; }
    float reloadTimer() const { return svureload; }
    float lightTimer() const { return timeout; }
    const std::optional<SceneHit>& lastHit() const { return Hit; }
    int shotsFired() const { return shots_; }

private:
    void stateStep(class Animation& anim, float dt);
    void fire(class Animation& anim);
    int shots_ = 0;
};

}  // namespace sp
