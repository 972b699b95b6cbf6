// The animation core's public surface.
#pragma once

#include "platform/anim/AnimClip.h"
#include "platform/anim/Animator.h"
#include "platform/anim/LegacyAnimation.h"
#include "platform/anim/Pose.h"
