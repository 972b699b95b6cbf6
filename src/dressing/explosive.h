// A barrel that a blast sets off: remains in its place, an explosion where it stood and a push.
#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Template.h"

namespace sp {

class explosive : public Component {
public:
    /// Damage it can take; it breaks on the first frame this is at most 0 (never while it is NaN).
    float hitpoints = 100.f;
    /// The remains put in its place.
    Template spawnobject;
    /// The explosion created where it stood; one that carries a blast sets off barrels close by.
    Template explosion;
    /// Metres of the push when it goes off.
    float radius = 3.f;
    /// Strength of that push.
    float power = 100.f;

    explosive();
    /// Sent by name by blasts: hitpoints decreases by damage.
    void Damage(float damage);
    void update() override;

    bool broken() const { return broken_; }

private:
    bool broken_ = false;
};

}  // namespace sp
