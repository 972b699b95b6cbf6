// Shared by the engine's own sources; nothing else includes it.
#pragma once

#include "platform/engine/Routine.h"

namespace sp::detail {

/// Clock sums in double still drift by an ulp or so; a wait of exactly N frames must end on frame N.
inline constexpr double kTimeSlack = 1e-7;

/// Destroys a routine's frame and the nested routines it waits for.
inline void destroyChain(Routine::Handle h) {
    if (!h) return;
    destroyChain(h.promise().child);
    h.promise().child = {};
    h.destroy();
}

}  // namespace sp::detail
