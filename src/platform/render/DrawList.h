// What one view draws this frame. The scene layer fills it fresh every frame; the renderer only
// reads it during Renderer::render.
#pragma once

#include "platform/render/Image.h"
#include "platform/render/Material.h"
#include "platform/render/RenderTypes.h"

#include <cstdint>
#include <string>
#include <vector>

namespace sp {

class Font;

struct MeshDraw {
    MeshHandle mesh;
    const Material* material = nullptr;  ///< null draws plain white lit; must outlive render()
    glm::mat4 world{1.f};
    uint32_t layerMask = 1u;  ///< drawn by cameras whose cullingMask shares a bit
};

struct PointLight {
    glm::vec3 position{0.f};
    glm::vec3 color{1.f};
    float intensity = 1.f;
    float range = 10.f;  ///< metres; the light fades smoothly to nothing here
};

/// A camera-facing square.
struct Billboard {
    glm::vec3 position{0.f};
    float size = 1.f;  ///< edge length, metres
    glm::vec4 color = kWhite;
    float rotation = 0.f;  ///< degrees, clockwise on screen
};

struct BillboardBatch {
    std::vector<Billboard> billboards;
    TextureHandle texture;  ///< none: a soft round dot
    bool additive = false;  ///< adds light (sparks, muzzle flash) instead of alpha blending
    uint32_t layerMask = 1u;
};

/// Text floating in the world, facing the camera, centred on its position.
struct TextLabel {
    std::string text;
    glm::vec3 position{0.f};
    float size = 0.5f;  ///< em size in metres (capital letters are about 0.73 of it)
    glm::vec4 color = kWhite;
    Font* font = nullptr;   ///< null: the bold UI font; must outlive render()
    bool depthTest = true;  ///< false keeps it visible through walls
    uint32_t layerMask = 1u;
};

struct DrawList {
    std::vector<MeshDraw> meshes;
    std::vector<BillboardBatch> billboards;
    std::vector<TextLabel> labels;
    std::vector<PointLight> lights;

    void clear() {
        meshes.clear();
        billboards.clear();
        labels.clear();
        lights.clear();
    }
};

}  // namespace sp
