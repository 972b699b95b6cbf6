/*
 * Messages lower the hit points, and update sets the barrel off once they run out: remains,
 * explosion, push, then removal.
 */
#include "dressing/explosive.h"

#include "dressing/PropBreak.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"

namespace sp {

explosive::explosive() {
    exposeMethod("Damage", [this](const MessageArg& a) { Damage(messageFloat(a)); });
}

void explosive::Damage(float damage) { hitpoints -= damage; }

void explosive::update() {
    if (broken_ || !(hitpoints <= 0.f)) return;
    // Set before anything is created, so a further update cannot set it off twice.
    broken_ = true;
    Engine& e = engine();
    const vec3 at = transform().position();
    prop_break::placeRemains(object(), spawnobject, "barrel");
    // The explosion gets the identity rotation, so it stands upright even when the barrel has
    // tipped over; the remains keep the barrel's own rotation. Without a template the push and the
    // removal still happen.
    if (explosion)
        e.instantiate(explosion, at, quat(1.f, 0.f, 0.f, 0.f));
    else
        e.reportOnce(concat("explosive:explosion:", object().name()),
                     concat("explosive '", object().name(), "' goes off without an explosion: no template set"));
    prop_break::pushAround(e, at, radius, power);
    e.destroy(object());
}

}  // namespace sp
