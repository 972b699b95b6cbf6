// Public face of the navigation module.
#pragma once

#include "platform/nav/NavCrowd.h"
#include "platform/nav/NavMesh.h"
