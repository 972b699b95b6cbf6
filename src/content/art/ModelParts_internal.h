// Shared helpers for modelling: parts, orientations, beams between points and extruded profiles.
#pragma once

#include "content/art/Models.h"
#include "platform/render/MeshBuilder.h"

#include <string>
#include <vector>

namespace sp::art {

using MeshPtr = std::shared_ptr<const MeshData>;

/// Takes the builder's mesh (leaving it empty) as a shared immutable mesh.
MeshPtr finish(MeshBuilder& b);
ModelPart part(std::string name, MeshPtr mesh, const vec3& position = vec3(0.f), const quat& rotation = quat(1, 0, 0, 0));
/// A part without a mesh: a pivot or a marker the game looks up.
ModelPart empty(std::string name, const vec3& position);

/// Turns the Y axis of a primitive onto +Z (barrels) or +X (rails, logs).
quat yToZ();
quat yToX();
/// The rotation taking +Y onto dir.
quat yTo(const vec3& dir);
/// Euler angles in degrees, as fromEuler.
inline quat deg(float x, float y, float z) { return fromEuler(vec3(x, y, z)); }

/// A box stretched from a to b (its Y axis along the segment), width along X and depth along Z
/// of the box before it is turned.
void beam(MeshBuilder& b, const vec3& from, const vec3& to, float width, float depth, const vec4& colour);
/// A cylinder from a to b.
void tube(MeshBuilder& b, const vec3& from, const vec3& to, float radius, const vec4& colour, int segments = 8);
/// A cone or frustum along Y, centred.
void frustum(MeshBuilder& b, float rBottom, float rTop, float height, const vec3& position, const vec4& colour,
             const quat& rotation = quat(1, 0, 0, 0), int segments = 8);

/// A convex outline in the (z, y) plane pushed out along X by `length`, centred on x = 0.
MeshData prism(const std::vector<vec2>& zy, float length);

/// c moved towards white (k > 0) or black (k < 0) by |k|.
vec4 tone(const vec4& c, float k);

/// v when it is a number in [lo, hi]; else a warning naming `what` and the clamped value
/// (fallback for NaN).
float checked(float v, float lo, float hi, float fallback, const char* what);

}  // namespace sp::art
