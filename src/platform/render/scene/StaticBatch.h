// Static batching: a map's meshes that never move, merged at load into one mesh per material, so a
// frame draws the map in a few calls instead of one per part. The renderer still culls and lights
// the merged mesh cell by cell (see GlMeshCell), so lamps and culling stay where they were.
#pragma once

#include <vector>

namespace sp {

class Engine;
class SceneObject;

/// Merging is on unless SP_STATIC_BATCH=off; tests switch it to compare both pictures.
bool staticBatching();
void setStaticBatching(bool on);

struct StaticBatchResult {
    int merged = 0;   ///< renderers switched off, their meshes in a batch
    int batches = 0;  ///< objects made, one per material and layer
};

/// Merges the active mesh renderers under `roots` by material and layer into new objects named
/// "StaticBatch<n>"; the merged renderers are switched off and let go of their meshes, their
/// objects (colliders, lights) stay.
/// Only for what never moves, breaks or changes its material: leave those out of `roots`.
StaticBatchResult batchStaticMeshes(Engine& engine, const std::vector<SceneObject*>& roots);

}  // namespace sp
