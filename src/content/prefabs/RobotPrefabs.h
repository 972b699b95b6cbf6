// The boss robot, its wreck, the physical explosion and the damage marker, as templates built in
// code from the game's own actors.
#pragma once

#include "platform/engine/Template.h"

namespace sp {

/// "BossRobot": the walker model under "Model" (so "Model/Body/top" is the turret), Robot_Destroy
/// on the root with hit boxes tagged "Robot", a health label at "Model/Label", a nav agent, a state
/// animator with "idle"/"walk" switched by "CanWalk", the walker, turret and cannon (shots from
/// "Model/Body/top/Muzzle", midway between the barrels' muzzles, with flashes and flash lights at both) and robotWreckTemplate() as
/// its ragdoll. Its root stands on the ground.
Template bossRobotTemplate();

/// Values of the boss that closes a robot mission. An explosion area hits its three hit boxes on
/// each of its frames, so one grenade at its feet takes a little over half its health.
inline constexpr float kMissionBossHealth = 400.f;
inline constexpr int kMissionBossBlastDamage = 6;
inline constexpr int kMissionBossShotDamage = 10;
/// Seconds between its shots.
inline constexpr float kMissionBossShotInterval = 0.6f;

/// "BossRobot" as a mission brings it on: bossRobotTemplate() with the values above.
Template missionBossTemplate();

/// "RobotWreck": the burnt-out walker under "Model" with the same part names, smoking.
Template robotWreckTemplate();

/// "PhysicalExplosion": an Explosion area with a visible burst, a flash and a blast sound.
Template physicalExplosionTemplate();

/// "DamageMarker": a centred HUD element with a canvas group; unturned, its picture points down the
/// screen (an attacker straight behind). For DamageIndicator::damageIndicatorEffect.
Template damageMarkerTemplate();

}  // namespace sp
