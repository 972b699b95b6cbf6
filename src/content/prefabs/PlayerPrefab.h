// The first-person player built in code: body, camera, weapons and HUD.
#pragma once

#include "platform/engine/Math.h"
#include "platform/engine/Template.h"

namespace sp {

class Engine;
class SceneObject;

struct PlayerPrefabOptions {
    /// The HUD canvas: readouts, crosshair and the touch controls (shown on touch screens).
    bool hud = true;
    /// Shows the touch controls without waiting for a touch (tests, screenshots).
    bool alwaysShowTouchControls = false;
    /// A touch pause button among the touch controls; off where the scene has a pause button of its own.
    bool touchPauseButton = true;
};

/// Fills root (a fresh, preferably inactive object) as the player: tagged "Player" on layer 8 with
/// a capsule, character controller, KitPlayer, KitPlayerMotor and an AudioSource; a child camera
/// tagged "MainCamera" with SceneCamera, AudioListener, KitCameraRig, KitLookInput,
/// LookSensitivity, CameraShakeReceiver and CameraBlur (off); under it the armory with the hand
/// grenades and the four shop guns, each with its muzzle flash and light; and the HUD canvas.
void buildPlayer(SceneObject& root, const PlayerPrefabOptions& options = {});

/// The player as a template, for engine.instantiate.
Template playerTemplate(const PlayerPrefabOptions& options = {});

/// Creates the player, named "Player", in the current scene with its feet at feet and facing
/// yawDegrees (0 looks along +Z); returns the root.
SceneObject& placePlayer(Engine& engine, const vec3& feet, float yawDegrees = 0.f,
                         const PlayerPrefabOptions& options = {});

/// The grenade the player throws: rigid body, bouncy sphere, fuse, burst effects.
Template playerGrenadeTemplate();

/// Metres from the player's feet to its root (the capsule's centre).
inline constexpr float kPlayerCentreHeight = 0.9f;

}  // namespace sp
