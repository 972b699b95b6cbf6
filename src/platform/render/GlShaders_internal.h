// GLSL bodies (no #version line): see glslHeader().
#pragma once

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

}  // namespace sp::shaders
