// The scene dressing as templates and one-call placements: lamps that flicker or break, crates,
// explosive barrels, short-lived flash lights, the visible burst and the blast that carries them.
// Placements take a feet position on the ground and a yaw in degrees; any map can call them.
#pragma once

#include <string>

#include "platform/engine/Math.h"
#include "platform/engine/Template.h"

namespace sp {

class Engine;
class Lightflicker;
class SceneLight;
class SceneObject;

/// "Blast": a one-shot explosionForce (radius 5, "Damage" 150, a random explosion clip) with an
/// Explosion area that hurts robots, a burst, a short flash light and a shower of debris with its
/// own clatter. Everything in it removes itself. Grenades, rockets and barrels burst into it.
Template blastTemplate();

/// "GraphicExplosion": a ball drawn by the burst shader and driven by GraphicExplosion.
Template graphicExplosionTemplate();

/// "FlashLight": a warm point light lit at range 15 for about 0.4 s, removed after 1 s.
Template flashLightTemplate();

/// A lamp on a short stand with a point light that a blast breaks (light_delete-free: it stays lit
/// until broken). Its broken version keeps the stand, drops the light and sparks once.
SceneObject& placeBreakableLamp(Engine& e, const std::string& name, const vec3& at, float yaw = 0.f);

/// What a loose wooden crate weighs, kg: a blast knocks it a few metres, not out of the map.
inline constexpr float kCrateMass = 30.f;

/// A wooden crate that bursts into planks under a blast. A loose crate is a rigid body that knocks
/// when it hits something.
SceneObject& placeCrate(Engine& e, const std::string& name, const vec3& at, float yaw = 0.f, bool loose = false);

/// A red barrel that goes off under a blast into another blast: barrels up to about 5 m apart set
/// each other off.
SceneObject& placeExplosiveBarrel(Engine& e, const std::string& name, const vec3& at, float yaw = 0.f);

/// count explosive barrels named "<prefix>0".. from first, each step further on; 2 m apart they
/// all go when a blast reaches either end.
void placeBarrelRow(Engine& e, const std::string& prefix, const vec3& first, const vec3& step, int count);

/// A street lamp whose light wavers (intensity minI..maxI).
SceneObject& placeFlickeringLamp(Engine& e, const std::string& name, const vec3& at, float yaw = 0.f, float minI = 0.6f,
                                 float maxI = 1.6f);

/// Makes an existing light flicker between minI and maxI.
Lightflicker& addFlicker(SceneLight& light, float minI = 0.6f, float maxI = 1.6f);

/// A radar mast whose dish spins (Rotate, 1.5 degrees a frame).
SceneObject& placeRadarDish(Engine& e, const std::string& name, const vec3& at, float yaw = 0.f);

/// A standing sign board whose face is painted by ExampleScript (pixW x pixH).
SceneObject& placePaintedSign(Engine& e, const std::string& name, const vec3& at, float yaw = 0.f, int pixW = 32,
                              int pixH = 16);

/// What a practice target weighs, kg: a rifle shot knocks it over.
inline constexpr float kTargetMass = 4.f;

/// A painted steel target on a stand, a loose body that a shot pushes and that knocks when it falls.
SceneObject& placeShotTarget(Engine& e, const std::string& name, const vec3& at, float yaw = 0.f);

/// A signboard on a post that a drag with the pointer turns (rotate), easing to where it is sent.
SceneObject& placeSwivelSign(Engine& e, const std::string& name, const vec3& at, float yaw = 0.f);

/// A beacon whose light flashes once as it appears (light_delete) and then stands dark.
SceneObject& placeFlashBeacon(Engine& e, const std::string& name, const vec3& at, float yaw = 0.f);

/// A knock on impact for a loose body: an AudioSource and ImpactAudio with the impact clips.
void addImpactAudio(SceneObject& body);

}  // namespace sp
