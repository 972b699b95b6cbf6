// The tween core's public surface.
#pragma once

#include "platform/tween/Ease.h"
#include "platform/tween/Tweener.h"
