// The render server's interface: GPU resources by handle, and one call that draws a whole frame.
// GlRenderer draws with OpenGL; NullRenderer accepts the same calls headless and only counts.
#pragma once

#include "platform/render/Camera.h"
#include "platform/render/Canvas2D.h"
#include "platform/render/DrawList.h"
#include "platform/render/Environment.h"
#include "platform/render/Image.h"
#include "platform/render/Mesh.h"
#include "platform/render/RenderSettings.h"

#include <cstdint>
#include <string>
#include <vector>

namespace sp {

struct TextureOptions {
    bool mipmaps = true;
    bool nearest = false;  ///< pixel-art sampling instead of bilinear
    bool repeat = false;   ///< wrap uvs instead of clamping to the edge
};

/// One camera's pass over the scene.
struct RenderView {
    Camera camera;
    const DrawList* draws = nullptr;  ///< may be null (a camera that only clears); must outlive render()
    Environment environment;
};

struct Frame {
    std::vector<RenderView> views;      ///< drawn in ascending camera depth
    const Canvas2D* canvas = nullptr;   ///< drawn over every view; must outlive render()
    const Canvas2D* overlay = nullptr;  ///< drawn over the canvas (immediate GUI, developer overlay)
};

/// Counts of the last frame, and running totals.
struct RenderStats {
    uint64_t frames = 0;
    int views = 0;
    int meshDraws = 0;    ///< submitted
    int meshesDrawn = 0;  ///< after layer and frustum culling
    int triangles = 0;
    int drawCalls = 0;
    int pointLights = 0;  ///< used by the last view after picking the most relevant
    int billboards = 0;
    int labels = 0;
    int canvasQuads = 0;
    int canvasBatches = 0;
    int blurredViews = 0;
    int shadowCasters = 0;  ///< meshes drawn into the sun's shadow map this frame
    int programs = 0;       ///< shader programs linked so far and alive
    int meshesAlive = 0;
    int texturesAlive = 0;
    uint64_t meshesCreated = 0;
    uint64_t texturesCreated = 0;
    uint64_t badHandleWarnings = 0;
};

class Renderer {
public:
    virtual ~Renderer() = default;

    /// Uploads a mesh; an empty or inconsistent one gives an empty handle and an error line.
    virtual MeshHandle createMesh(const MeshData& data) = 0;
    /// Replaces a mesh's contents in place; false for a bad handle or bad data.
    virtual bool updateMesh(MeshHandle mesh, const MeshData& data) = 0;
    virtual void destroyMesh(MeshHandle mesh) = 0;

    virtual TextureHandle createTexture(const Image& image, const TextureOptions& options = {}) = 0;
    virtual bool updateTexture(TextureHandle texture, const Image& image) = 0;
    virtual void destroyTexture(TextureHandle texture) = 0;

    /// Draws the views in ascending depth, then the canvas, into the drawable. Call once per frame
    /// before Window::swap(). Handles that do not name a live resource are skipped with one
    /// warning each.
    virtual void render(const Frame& frame) = 0;
    /// The last rendered frame (views and canvas) as an image, top row first; empty headless.
    virtual Image screenshot() = 0;
    bool saveScreenshot(const std::string& path);

    /// Point lights a view uses at most (the closest and brightest win).
    static constexpr int kMaxPointLights = 16;

    virtual bool headless() const = 0;
    const RenderStats& stats() const { return stats_; }

    /// Takes effect from the next frame; settings a renderer cannot honour are kept but ignored.
    virtual void setSettings(const RenderSettings& settings) { settings_ = settings; }
    const RenderSettings& settings() const { return settings_; }

protected:
    RenderStats stats_;
    RenderSettings settings_;
};

/// Up to maxLights of the given lights that matter most to a camera: lights whose range reaches
/// the camera first (brightest first), then by how far their range is from the camera.
std::vector<PointLight> pickPointLights(const std::vector<PointLight>& lights, const Camera& camera, float aspect,
                                        int maxLights = Renderer::kMaxPointLights);

/// Views sorted by camera depth (stable).
std::vector<const RenderView*> orderedViews(const Frame& frame);

}  // namespace sp
