// The camera module: include this for the first-person view's effects.
#pragma once

#include "platform/camera/CameraBlur.h"
#include "platform/camera/CameraShakeReceiver.h"
#include "platform/camera/LookSensitivity.h"
