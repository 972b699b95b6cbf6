/*
 * Counts a timer down and rewrites the light's range on every update, lit or dark.
 */
#include "dressing/light_delete.h"

#include "platform/engine/Engine.h"
#include "platform/render/scene/RenderComponents.h"

namespace sp {

void light_delete::update() {
    SceneLight& light = Light.require();
    // Tested before the subtraction, so the first update lights the lamp however long its frame
    // was.
    if (timeout > kLitAbove) {
        timeout -= engine().time().deltaTime;
        light.range = kLitRange;
    } else {
        light.range = 0.f;
    }
}

}  // namespace sp
