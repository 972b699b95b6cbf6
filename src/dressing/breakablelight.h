// A lamp that a blast breaks: the broken lamp takes its place.
#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Template.h"

namespace sp {

class breakablelight : public Component {
public:
    /// Damage it can take; it breaks on the first frame this is at most 0 (never while it is NaN).
    float hitpoints = 50.f;
    /// The broken lamp put in its place.
    Template brokenobject;

    breakablelight();
    /// Sent by name by blasts: hitpoints decreases by damage.
    void Damage(float damage);
    void update() override;

    bool broken() const { return broken_; }

private:
    bool broken_ = false;
};

}  // namespace sp
