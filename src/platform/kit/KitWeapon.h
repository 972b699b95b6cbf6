// What the armory holds and switches between: the shop guns and the hand grenades.
#pragma once

#include <algorithm>
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

namespace sp {

class KitArmory;

class KitWeapon : public Component {
public:
    /// Shown on the HUD.
    std::string displayName;
    /// Seconds of game time from being equipped until the weapon can be used.
    float drawTime = 0.3f;
    /// The armory that holds this weapon; set when it is added to one.
    Ref<KitArmory> armory;

    /// Called by the armory when this becomes the held weapon (its object was just activated).
    virtual void onEquipped() { drawn_ = 0.f; }
    /// Called by the armory right before this weapon's object is deactivated.
    virtual void onHolstered() {}
    /// Rounds in the magazine (or grenades left); -1 when the weapon has no count.
    virtual int roundsLoaded() const { return -1; }
    /// Spare rounds; -1 when unlimited.
    virtual int roundsSpare() const { return -1; }
    virtual bool reloading() const { return false; }

    /// True once drawTime has passed since the weapon was equipped.
    bool ready() const { return drawn_ >= drawTime; }
    /// 0 just equipped .. 1 fully drawn.
    float drawProgress() const { return drawTime > 0.f ? std::min(1.f, drawn_ / drawTime) : 1.f; }

protected:
    /// Adds the frame's game time to the draw timer; weapons call it first in their update.
    void advanceDraw(float dt) { drawn_ += dt; }

private:
    float drawn_ = 1e9f;
};

}  // namespace sp
