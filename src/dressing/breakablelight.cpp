/*
 * Damage arrives by message and only lowers the hit points; the next update that finds them used
 * up places the remains and destroys the lamp.
 */
#include "dressing/breakablelight.h"

#include "dressing/PropBreak.h"
#include "platform/engine/Engine.h"

namespace sp {

breakablelight::breakablelight() {
    exposeMethod("Damage", [this](const MessageArg& a) { Damage(messageFloat(a)); });
}

void breakablelight::Damage(float damage) { hitpoints -= damage; }

void breakablelight::update() {
    if (broken_ || !(hitpoints <= 0.f)) return;
    broken_ = true;
    prop_break::placeRemains(object(), brokenobject, "light");
    engine().destroy(object());
}

}  // namespace sp
