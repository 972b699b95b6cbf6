// Shared by the engine's own sources; nothing else includes it.
#pragma once

#include <string>

#include "platform/engine/Engine.h"
#include "platform/engine/Routine.h"

namespace sp::detail {

/// What objects and components tell their engine: a component added, an object (de)activated, a
/// component enabled or disabled, a delayed call by name.
struct EngineHooks {
    static void componentAdded(Engine& e, Component& c) { e.componentAdded(c); }
    static void activationChanged(Engine& e, SceneObject& root) { e.activationChanged(root); }
    static void componentEnabledChanged(Engine& e, Component& c) { e.componentEnabledChanged(c); }
    static void scheduleInvoke(Engine& e, Component& owner, const std::string& method, float delay, float rate) {
        e.scheduleInvoke(owner, method, delay, rate);
    }
};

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
