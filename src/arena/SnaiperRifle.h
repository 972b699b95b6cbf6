// The arena's sniper rifle: built like the assault rifle, but its scope rises over a clip, then
// narrows the view and covers the screen; no flash or light while scoped; reloading lowers it.
#pragma once

#include <optional>
#include <string>

#include "arena/Gun.h"

namespace sp {

class SnaiperRifle : public Component {
public:
    /// The first-person camera: field of view, drawing order, LookSensitivity, the rays' origin.
    Ref<SceneObject> camera1{"camera1"};
    Template metalHit;
    Template MetalSparks;
    Ref<SceneObject> MuzzleFlash{"MuzzleFlash"};
    /// Dark while scoped.
    Ref<SceneLight> Light{"Light"};

private:
    std::optional<SceneHit> Hit;

public:
    float RateOfSpeed = 0.5f;

private:
    float _rateofSpeed = 0.f;

public:
    int curAmmo = 0;
    int maxAmmo = 12;
    int inventoryAmmo = 24;
    /// The scope is fully up.
    bool aim = false;

private:
    float timeout = 0.2f;

public:
    float Accuracy = 0.01f;
    ClipPtr Shoot, Reloaded;
    Ref<ui::ScreenText> bulletGUI{"bulletGUI"};
    /// 0 idle, 4 reloading, 5 raising or holding the scope, 6 lowering it.
    int svumode = 0;

private:
    float svureload = 0.f;
    float svuAim = 0.f;

public:
    /// Shown while not scoped.
    Ref<SceneObject> blaster{"blaster"};
    /// Not read: robots lose their own sniperrifle_damage.
    int damage = 0;
    ClipRef _Idle, _Reload, _Shoot, _AimOn, _AimOff;

private:
    std::string _idle_, _reload_, _shoot_, _ON_, _OFF_;

public:
    SnaiperRifle();
    /// Scope up: view 30, drawing order 2, sensitivities 3/3/3.
    void Aim();
    /// Scope down: view 60, drawing order 0, sensitivities 10/10/15.
    void AimOff();
    void Reload();

    void update() override;
    void onGUI() override;

    float scopeTimer() const { return svuAim; }
    float lightTimer() const { return timeout; }
    const std::optional<SceneHit>& lastHit() const { return Hit; }
    int shotsFired() const { return shots_; }

private:
    void setView(float fov, int depth);
    int shots_ = 0;
};

}  // namespace sp
