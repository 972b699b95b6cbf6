// A tiny CPU rasteriser for looking at models without a GPU: orthographic views, flat shading.
#pragma once

#include "content/art/Models.h"
#include "platform/render/Image.h"

#include <string>
#include <vector>

namespace sp::test {

struct WorldTriangle {
    vec3 p[3];
    vec3 normal;  ///< the first corner's normal, in model space
    vec4 colour;
};

/// Every triangle of the tree in the root's parent space.
std::vector<WorldTriangle> flatten(const ModelPart& root);

/// Front, right side, top and three-quarter views side by side, `view` pixels square each, at one
/// shared scale, captioned with `title`.
Image previewSheet(const ModelPart& root, const std::string& title, int view = 300);

}  // namespace sp::test
