// GLSL bodies (no #version line): see glslHeader().
#pragma once

#include <string>

namespace sp::shaders {

extern const char* const kLitVertex;
extern const char* const kLitFragment;
extern const char* const kSkyVertex;
extern const char* const kSkyFragment;
extern const char* const kBillboardVertex;
extern const char* const kSpriteVertex;
extern const char* const kSpriteFragment;
extern const char* const kCanvasVertex;
extern const char* const kCanvasFragment;
extern const char* const kPostVertex;
extern const char* const kPostFragment;
extern const char* const kShadowVertex;
extern const char* const kShadowFragment;

/// Must match the uniform array sizes in kLitFragment.
inline constexpr int kMaxLights = 16;

// Lit program variant bits; the fog mode (0 none, 1 linear, 2 exp, 3 exp2) takes two.
inline constexpr int kLitLights = 1, kLitTexture = 2, kLitUnlit = 4, kLitShadow = 8;
inline constexpr int kLitFogUnit = 16, kLitFogMask = 48;
// With kLitLights: 1 to kLitFixedLights lights in a loop of fixed length, 0 for a loop over uLightCount.
inline constexpr int kLitLightCountUnit = 64, kLitLightCountMask = 448, kLitFixedLights = 4;
inline constexpr int kLitVariants = 512;
/// The fixed loop a mesh reached by `lights` lamps runs: counts go in pairs to one program, the
/// spare turn on a lamp that reaches nothing. A software driver keeps each linked program's code
/// several times over, about a megabyte apiece, and the spare turn costs less than that is worth.
constexpr int litLightSlots(int lights) { return lights <= 0 ? 0 : lights <= 2 ? 2 : lights <= 4 ? 4 : lights; }
/// The #define lines that pick a variant of kLitFragment.
std::string litVariantDefines(int variant);

}  // namespace sp::shaders
