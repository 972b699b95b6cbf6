// A first-aid box: a trigger the player walks into. Below full health it heals and is used up;
// at full health it only says so.
#pragma once

#include "platform/audio/Clip.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

namespace sp {

class KitPlayer;

class KitAidPickup : public Component {
public:
    /// Hit points a use gives back.
    float amount = 50.f;
    /// Used up (and removed) by a use that heals.
    bool removeOnUse = true;
    ClipPtr pickupSound;
    ClipPtr fullHealthSound;
    /// The game's box manager that placed this box; told "Remove_Box" when the box is used up.
    Ref<Component> healtmanager;

    /// Called once per fixed step while the player's capsule is in the box.
    void onTriggerStay(Collider& other) override;
    /// One use by this player: heals, or only plays the full-health sound. Returns true when it healed.
    bool Use(KitPlayer& player);
    bool usedUp() const { return usedUp_; }

    /// Seconds of game time between two full-health sounds while the player stays in the box.
    float fullHealthRepeat = 1.5f;

private:
    void play(const ClipPtr& clip);
    bool usedUp_ = false;
    double fullSoundAt_ = -1e9;
};

}  // namespace sp
