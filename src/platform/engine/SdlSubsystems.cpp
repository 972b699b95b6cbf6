/*
 * Hands out one process-wide mutex, created on the first call.
 */
#include "platform/engine/SdlSubsystems.h"

namespace sp {

std::mutex& sdlSubsystemMutex() {
    static std::mutex m;
    return m;
}

}  // namespace sp
