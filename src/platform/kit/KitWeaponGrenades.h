// Hand grenades as a weapon of the armory: held, "Attack" throws one along the view; the
// "Grenade" button throws one whatever weapon is held (through the armory).
#pragma once

#include "platform/audio/Clip.h"
#include "platform/engine/Template.h"
#include "platform/kit/KitWeapon.h"

namespace sp {

class AudioSource;
class SceneObject;

class KitWeaponGrenades : public KitWeapon {
public:
    KitWeaponGrenades() { displayName = "Grenades"; }

    /// Grenades left.
    int count = 5;
    /// Metres per second along the view, and upwards on top.
    float throwSpeed = 14.f;
    float upwardSpeed = 2.5f;
    /// Seconds of game time between two throws.
    float cooldown = 0.8f;
    /// Builds one thrown grenade (an object with a KitGrenade and a Rigidbody).
    Template grenadeTemplate;
    ClipPtr throwClip;
    Ref<AudioSource> audio;
    /// The grenade shown in the hand; hidden for a moment after a throw.
    Ref<SceneObject> handModel;

    int roundsLoaded() const override { return count; }
    int thrown() const { return thrown_; }

    /// Throws one grenade along the armory's view when one is left and the cooldown has passed;
    /// the thrown object, or nullptr.
    SceneObject* throwGrenade();

    void update() override;

private:
    double nextThrow_ = -1e9;
    int thrown_ = 0;
};

}  // namespace sp
