// Pieces the player prefab's sources share.
#pragma once

#include <string>
#include <string_view>

#include "content/art/Models.h"
#include "content/prefabs/Assets.h"
#include "platform/audio/Clip.h"
#include "platform/ui/Sprite.h"

namespace sp {

class KitArmory;
class KitLookInput;
class KitPlayer;
class SceneObject;
struct PlayerPrefabOptions;

namespace prefab {

/// The armory with the grenades and the four guns under the camera.
KitArmory& buildWeapons(SceneObject& camera, SceneObject& body);

/// The HUD canvas under the body.
void buildHud(SceneObject& body, KitPlayer& player, KitArmory& armory, KitLookInput& look,
              const PlayerPrefabOptions& options);

}  // namespace prefab
}  // namespace sp
