// The arena's templates and the pieces of its player, built in code: the three weapons with their
// clips, sounds, flashes and lights; the rocket with its trails; the blast and the burst; metal
// marks and sparks; and the player with its camera rig, HUD and touch controls.
#pragma once

#include "platform/engine/Math.h"
#include "platform/engine/Template.h"

namespace sp {

class Engine;
class Gun;
class RocketLauncher;
class SceneObject;
class SnaiperRifle;
class WeaponManager;
class Pause;
class Health;

/// "metalHit": a scorched dent facing +Y, gone after kArenaMarkSeconds.
Template arenaMetalHitTemplate();
/// "MetalSparks": a burst of sparks along +Y with a brief light, gone after a second.
Template arenaMetalSparksTemplate();
/// "rocket": the rocket model with "Smoke" and "Fire" trails at its tail; bursts into
/// arenaBlastTemplate() and arenaBurstTemplate().
Template arenaRocketTemplate();
/// "RocketBlast": the explosion area that hurts robots and the player and pushes crates.
Template arenaBlastTemplate();
/// "RocketBurst": fire, smoke and light, the burst shader's ball ("GraphicExplosion"), the blast's
/// sound and a one-shot push with "Damage" for breakable props.
Template arenaBurstTemplate();

/// Seconds a metal mark stays on its surface.
inline constexpr float kArenaMarkSeconds = 12.f;

/// What buildArenaPlayer hands back.
struct ArenaPlayer {
    SceneObject* body = nullptr;
    SceneObject* camera = nullptr;
    /// Holder of the three weapons, hidden while paused.
    SceneObject* weapons = nullptr;
    /// The HUD, hidden while paused.
    SceneObject* gui = nullptr;
    Gun* gun = nullptr;
    SnaiperRifle* sniper = nullptr;
    RocketLauncher* launcher = nullptr;
    WeaponManager* manager = nullptr;
    Health* health = nullptr;
    Pause* pause = nullptr;
};

/// Creates the arena player named "Player" with its feet at feet, facing yaw degrees: body with
/// Health, the fade and a horizontal look; the camera rig "camera" with the "Die" clip; the
/// camera with vertical look, crosshair, blur and the listener; the weapons and their switcher;
/// the HUD "gui" with its counters and the touch controls (shown on touch screens, or always when
/// alwaysShowTouch); and "ArenaPause".
ArenaPlayer buildArenaPlayer(Engine& e, const vec3& feet, float yaw, bool alwaysShowTouch = false);

}  // namespace sp
