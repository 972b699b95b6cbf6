// Enemy soldiers in three tiers and the first-aid box, as templates built in code.
#pragma once

#include <memory>
#include <vector>

#include "platform/engine/Template.h"

namespace sp {

class AnimClip;
class Engine;
class SceneObject;
class Transform;
struct ModelPart;

/// "EasyEnemy", "MediumEnemy" or "HardEnemy" for tier 0, 1 or 2 (others log a warning and use the
/// nearest): the soldier model with head and body hit zones on the "Enemy" layer, a nav agent, the
/// kit's AI, health and attack, animation clips idle/walk/run/shoot/die, a sound source and a muzzle
/// flash. Its root stands on the ground.
Template enemyTemplate(int tier);

/// "HealthAid": the first-aid case with its pickup trigger on the "Pickup" layer.
Template aidBoxTemplate();

/// The soldier's clips, keyed on the part paths below the enemy's root ("Hips/Spine/ArmR", ...).
std::vector<std::shared_ptr<const AnimClip>> soldierClips(const ModelPart& soldier);

}  // namespace sp
