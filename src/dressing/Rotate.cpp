/*
 * Adds the same turn in the object's own space on every update, without scaling by frame time.
 */
#include "dressing/Rotate.h"

#include "platform/engine/Transform.h"

namespace sp {

void Rotate::update() { transform().rotate(rotationaxis * speed, Space::Self); }

}  // namespace sp
