// A hit-scan gun: rounds from a magazine, spread from the view, recoil, muzzle flash, reloads.
// The four shop guns differ only by their stats.
#pragma once

#include <cstdint>
#include <optional>

#include "platform/audio/Clip.h"
#include "platform/engine/Math.h"
#include "platform/kit/KitTypes.h"
#include "platform/kit/KitWeapon.h"
#include "platform/physics/PhysicsTypes.h"

namespace sp {

class AudioSource;
class ParticleSystem;
class SceneCamera;
class SceneLight;
class SceneObject;

struct KitGunStats {
    const char* name = "";
    float damage = 25.f;                    ///< hit points per bullet, before the hit zone's multiplier
    float spread = 3.f;                     ///< degrees off the aim line at most, from the hip
    float range = 60.f;                     ///< metres
    float fireInterval = 0.2f;              ///< seconds of game time between shots
    int magazine = 12;                      ///< rounds
    float reloadTime = 1.5f;                ///< seconds of game time
    float recoil = 1.f;                     ///< degrees the view kicks up per shot
    bool automatic = false;                 ///< holding fire keeps firing
    float aimFieldOfView = 45.f;            ///< degrees while aimed
    const char* shotSound = "shot_pistol";  ///< sound bank name
};

inline constexpr int kKitGunCount = 4;
/// Stats of shop gun 0..3; an index out of range logs a warning and gives the nearest gun.
const KitGunStats& kitGunStats(int index);

/// What the last shot did, for the HUD and tests.
struct KitShot {
    vec3 origin{0.f};
    vec3 direction{0.f, 0.f, 1.f};
    bool hit = false;
    vec3 point{0.f};
    Ref<SceneObject> object;
};

class KitGun : public KitWeapon {
public:
    explicit KitGun(const KitGunStats& stats = kitGunStats(0));

    KitGunStats stats;
    /// Rounds in the magazine.
    int rounds = 0;
    /// Spread multiplier while aimed.
    float aimSpreadFactor = 0.35f;
    /// Metres within which enemies hear a shot.
    float noiseRadius = 35.f;
    /// N*s pushed into a rigid body that a bullet hits.
    float hitImpulse = 2.f;
    /// Seconds of game time the flash light stays on after a shot.
    float flashTime = 0.05f;
    /// Layers the bullets hit: all but the player's own capsule, pickups and "Ignore Raycast".
    uint32_t hitMask = kDefaultRaycastMask & ~(1u << kLayerPlayer) & ~(1u << kLayerPickup);

    ClipPtr shotClip, reloadClip, emptyClip, impactClip;
    Ref<AudioSource> audio;
    Ref<ParticleSystem> muzzleFlash;
    Ref<SceneLight> flashLight;
    /// Moved to each hit point and burst there (world-space particles).
    Ref<ParticleSystem> impact;
    /// The viewmodel: kicks back on shots, dips while reloading, rises when drawn.
    Ref<Transform> model;
    /// The sight line's point in the viewmodel's own space; aimed, it is brought onto the view's
    /// axis. Without it the aimed gun only comes to the middle, a little higher.
    std::optional<vec3> sight;
    /// Degrees under the view's axis the aimed sight line sits, so that the gun, hands and sleeves
    /// stay below what the shot goes to; the HUD keeps the crosshair up for it when this is set.
    float aimDrop = 0.f;

    bool aiming() const { return aiming_; }
    bool reloading() const override { return reloadLeft_ > 0.f; }
    int roundsLoaded() const override { return rounds; }
    /// Seconds of game time until the reload completes; 0 when not reloading.
    float reloadLeft() const { return reloadLeft_; }
    int shotsFired() const { return shotsFired_; }
    const KitShot& lastShot() const { return lastShot_; }

    /// Fires one shot now when a round is loaded, the interval has passed and the gun is drawn;
    /// true when it fired.
    bool tryFire();
    /// Starts a reload unless one runs or the magazine is full; true when one started.
    bool startReload();

    void awake() override;
    void onEquipped() override;
    void onHolstered() override;
    /// Reads "Attack", "Aim" and "Reload"; runs the timers in game time.
    void update() override;

private:
    void fire();
    void applyHit(const KitShot& shot, Collider& collider, const vec3& normal);
    void updateModel(float dt);
    SceneCamera* viewCamera() const;
    void setAim(bool on);
    /// Whether "Aim" asks to aim this frame: held while held, or latched by each press of a device
    /// whose option says toggle.
    bool aimWanted();

    bool aiming_ = false;
    bool aimLatched_ = false;
    bool padAimHeld_ = false;
    float aimBlend_ = 0.f;
    double nextShot_ = -1e9;   // game time from which the next shot may go
    double nextClick_ = -1e9;  // and the next empty click
    float reloadLeft_ = 0.f;
    float flashLeft_ = 0.f;
    float kick_ = 0.f;  // viewmodel kick, 0..1
    float baseFov_ = -1.f;
    int shotsFired_ = 0;
    KitShot lastShot_;
    vec3 restPos_{0.f};
    quat restRot_{1.f, 0.f, 0.f, 0.f};
    bool haveRest_ = false;
};

}  // namespace sp
