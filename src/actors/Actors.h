// The mission actors and aids: boss robot, patrol walker, explosions, health-aid boxes, the damage
// marker and the touch look pad.
#pragma once

#include "actors/CameraScroller.h"
#include "actors/DamageIndicator.h"
#include "actors/Explosion.h"
#include "actors/HealthManager.h"
#include "actors/Petroling.h"
#include "actors/RandomClipPick.h"
#include "actors/Robot_Destroy.h"
#include "actors/Robot_Gun.h"
#include "actors/Robot_Move.h"
#include "actors/Robot_RotateTop.h"
#include "actors/explosionForce.h"
