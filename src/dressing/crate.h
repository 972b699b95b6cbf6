// A crate that a blast breaks into pieces, pushing what lies around it.
#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Template.h"

namespace sp {

class crate : public Component {
public:
    /// Damage it can take; it breaks on the first frame this is at most 0 (never while it is NaN).
    float hitpoints = 100.f;
    /// The pieces put in its place.
    Template spawnobject;
    /// Metres of the push when it breaks.
    float radius = 3.f;
    /// Strength of that push.
    float power = 100.f;

    crate();
    /// Sent by name by blasts: hitpoints decreases by damage.
    void Damage(float damage);
    void update() override;

    bool broken() const { return broken_; }

private:
    bool broken_ = false;
};

}  // namespace sp
