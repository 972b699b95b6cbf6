/*
 * Collects damage by message and breaks in update, so two hits of 60 between updates leave -20 and
 * cause one break, with one set of pieces and one push.
 */
#include "dressing/crate.h"

#include "dressing/PropBreak.h"
#include "platform/engine/Engine.h"

namespace sp {

crate::crate() {
    exposeMethod("Damage", [this](const MessageArg& a) { Damage(messageFloat(a)); });
}

void crate::Damage(float damage) { hitpoints -= damage; }

void crate::update() {
    if (broken_ || !(hitpoints <= 0.f)) return;
    broken_ = true;
    const vec3 at = transform().position();
    prop_break::placeRemains(object(), spawnobject, "crate");
    prop_break::pushAround(engine(), at, radius, power);
    engine().destroy(object());
}

}  // namespace sp
