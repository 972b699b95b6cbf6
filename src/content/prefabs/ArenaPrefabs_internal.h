// Pieces the arena's prefab files share.
#pragma once

#include "platform/engine/Component.h"

namespace sp {

class SceneObject;
struct ArenaPlayer;

namespace arena_prefab {

/// Dims the object's light to nothing over half a second (a blast's flash).
class FadeLight : public Component {
public:
    void update() override;
};

/// The three weapons under the camera, their counters and their switcher.
void buildWeapons(SceneObject& camera, SceneObject& hud, ArenaPlayer& out);

}  // namespace arena_prefab
}  // namespace sp
