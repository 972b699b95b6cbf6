#include "platform/kit/KitTarget.h"

#include "platform/engine/StaticState.h"

namespace sp {

int KitTarget::lastTargetId_ = 0;
StaticReset KitTarget::reset_{[] { lastTargetId_ = 0; }};

}  // namespace sp
