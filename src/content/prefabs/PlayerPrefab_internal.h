// Pieces the player prefab's sources share.
#pragma once

#include <string>
#include <string_view>

#include "content/art/Models.h"
#include "platform/audio/Clip.h"
#include "platform/ui/Sprite.h"

namespace sp {

class KitArmory;
class KitLookInput;
class KitPlayer;
class SceneObject;
struct PlayerPrefabOptions;

namespace prefab {

/// The game's sounds and pictures, built once and shared by every player made.
ClipPtr sound(std::string_view name);
ui::Sprite sprite(std::string_view name);

/// The model's parts as scene objects under parent (each part with a mesh gets a MeshRenderer).
SceneObject& spawnModel(SceneObject& parent, const ModelPart& part);

/// The armory with the grenades and the four guns under the camera.
KitArmory& buildWeapons(SceneObject& camera, SceneObject& body);

/// The HUD canvas under the body.
void buildHud(SceneObject& body, KitPlayer& player, KitArmory& armory, KitLookInput& look,
              const PlayerPrefabOptions& options);

}  // namespace prefab
}  // namespace sp
