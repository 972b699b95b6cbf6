// The arena's rocket launcher: one rocket hangs at the mount; a press releases it as a free
// projectile and mounts the next while rounds remain. Reloads refill from the spare rockets.
#pragma once

#include <string>

#include "arena/Gun.h"

namespace sp {

class Rocket;

class RocketLauncher : public Component {
public:
    /// Parent of the mounted rocket: the launcher's own object.
    Ref<SceneObject> _RocketLauncher{"_RocketLauncher"};
    /// Mount point; its forward axis is the direction of flight.
    Ref<SceneObject> RocketRespawn{"RocketRespawn"};
    /// The rocket, named "rocket" so its copies are "rocket(Clone)".
    Template rocket;
    /// 0 ready, 4 reloading.
    int rpgmode = 0;

private:
    float rpgreload1 = 0.f;

public:
    ClipPtr Reloaded;
    ClipPtr Shoot;
    /// Not read.
    bool CanShoot = false;
    float RateOfSpeed = 0.5f;

private:
    float _rateofSpeed = 0.f;

public:
    /// Rockets in the magazine, the mounted one included.
    int curAmmo = 12;
    int maxAmmo = 12;
    int inventoryAmmo = 24;
    Ref<ui::ScreenText> bulletGUI{"bulletGUI"};
    ClipRef _Idle, _Reload, _Shoot;

private:
    std::string _idle_, _reload_, _shoot_;

public:
    /// Not read.
    Ref<SceneObject> camera1;

    /// Copies of `rocket` are named this.
    static constexpr const char* kMountedName = "rocket(Clone)";

    RocketLauncher();
    /// Launches the mounted rocket and mounts the next.
    void Shot();
    /// Mounts a rocket if rounds remain.
    void Reload_();
    /// The refill alone.
    void Reload();

    void start() override;
    void update() override;
    void onGUI() override;

    /// The rocket hanging at the mount, if any.
    Rocket* mounted() const;
    float reloadTimer() const { return rpgreload1; }

private:
    void mount();
};

}  // namespace sp
