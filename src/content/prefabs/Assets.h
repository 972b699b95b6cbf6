// The game's shared assets: the sound and picture banks (every clip and picture is made once per
// run) and model trees turned into scene objects.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "content/art/PictureBank.h"
#include "platform/audio/Clip.h"
#include "platform/engine/Math.h"
#include "platform/ui/Sprite.h"

namespace sp {

class Engine;
class SceneObject;
class Transform;
struct ModelPart;

/// A clip of the sound bank by name; nullptr (and one warning) for an unknown name.
ClipPtr gameSound(std::string_view name);
/// Builds on a worker the clips a mission map plays (its guns, enemies, props and pickups), so play
/// never stalls on a first shot or blast; the arena's weapons are left for their first use.
void prefetchMissionSounds();
/// A picture of the picture bank as a UI sprite named after it.
ui::Sprite gameSprite(std::string_view name);
/// Starts reading these pictures' stored copies off the game thread (see PictureBank::prefetch).
void prefetchGamePictures(std::vector<std::string> names, PictureReady ready = {});
/// Draws every picture now, storing the costly ones in the cache folder (the build's shipped cache).
void drawAllGamePictures();

/// Asks made of the art so far in this process: meshes modelled, sounds and pictures looked up by
/// name (each may build its asset, or wait for a worker building it). A spawn that adds to these
/// does that work on its frame instead of behind the loading card.
struct ArtAsks {
    size_t meshes = 0, sounds = 0, pictures = 0;
    bool operator==(const ArtAsks&) const = default;
};
ArtAsks artAsksSoFar();

/// Scene objects for a model tree: one per part, named after it, with a mesh renderer where the part
/// has a mesh. Returns the root part's object, created under parent.
SceneObject& spawnModelParts(Engine& engine, const ModelPart& model, Transform* parent = nullptr);

/// A model set in the world on a holder object named `name`, turned by yaw degrees; when solid, a
/// box collider round the model makes it cover (and walls for the nav mesh).
SceneObject& placeProp(Engine& engine, const std::string& name, const ModelPart& model, const vec3& at, float yaw,
                       bool solid = true);

}  // namespace sp
