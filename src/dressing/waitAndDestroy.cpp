#include "dressing/waitAndDestroy.h"

#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"

namespace sp {

void waitAndDestroy::start() {
    float wait = waitTime;
    // A time that is no number would keep the object for ever, the leak this is here to stop.
    if (!std::isfinite(wait) || wait < 0.f) {
        logWarning("waitAndDestroy on '", object().name(), "': wait time ", wait, " is not a time; removed now");
        wait = 0.f;
    }
    engine().destroy(object(), wait);
}

}  // namespace sp
