// Aim assist for thumbs and sticks: while the crosshair is over a live target (an enemy or the
// boss) with nothing in between, the look slows down, and after a short rest on it the gun fires
// by itself. Each is an option per device (touch, pad, mouse). Sits on the view (the camera).
#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/options/Settings.h"

namespace sp {

class KitArmory;
class KitLookInput;
class KitTarget;

class KitAimAssist : public Component {
public:
    /// Metres the assist reaches.
    float range = 120.f;
    /// Degrees off the crosshair at which a target still counts as under it.
    float cone = 2.5f;
    /// Look speed over a target (1 is none).
    float slowdown = 0.4f;
    /// Seconds of game time on a target before the auto-fire pulls.
    float fireDelay = 0.2f;
    /// The touch look to slow; the one in the parents when empty.
    Ref<KitLookInput> look;
    /// Layers that block the view of a target (and carry targets).
    uint32_t blockMask = 0;
    /// The weapons the auto-fire pulls for; the one under the view when empty.
    Ref<KitArmory> armory;

    /// The target under the crosshair this frame, if any.
    KitTarget* target() const { return target_.get(); }
    /// The device the player aims with now: the pad once used, touch where a finger was seen,
    /// else the mouse.
    LookDevice device() const;
    bool firing() const { return firing_; }

    void awake() override;
    void update() override;
    void onDisable() override;

private:
    KitTarget* findTarget() const;
    void setFire(bool on);
    void autoFire(bool onTarget);
    void setSlow(float scale);

    Ref<KitTarget> target_;
    float onTarget_ = 0.f;
    bool firing_ = false;
};

}  // namespace sp
