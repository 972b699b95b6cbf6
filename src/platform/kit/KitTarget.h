// Something the player can shoot that tools list and hit by number: ordinary enemies, and later
// the game's boss robot.
#pragma once

#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/SceneObject.h"
#include "platform/kit/KitTypes.h"

namespace sp {

class StaticReset;

class KitTarget : public Component {
public:
    /// A small number, unique for the run and fixed for this target's life.
    int targetId() const { return targetId_; }

    virtual bool targetAlive() const = 0;
    /// Hit points left.
    virtual float targetHealth() const = 0;
    /// World position, metres.
    virtual vec3 targetPosition() const = 0;
    virtual std::string targetName() const { return object().name(); }
    virtual bool targetIsBoss() const { return false; }
    /// Applies one hit on the named zone ("head", "body"; a robot takes any); false when this target
    /// has no such zone, and then nothing happens.
    virtual bool targetHit(const std::string& zone, const KitHit& hit) = 0;

protected:
    KitTarget() : targetId_(++lastTargetId_) {}

private:
    // Class-level: numbers restart with the engine a test builds, so two runs in one process list
    // the same ids.
    static int lastTargetId_;
    static StaticReset reset_;
    int targetId_;
};

}  // namespace sp
