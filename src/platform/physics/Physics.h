// Public face of the physics module.
#pragma once

#include "platform/physics/CharacterMotor.h"
#include "platform/physics/CollisionQuery.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/WorldCollisionQuery.h"
