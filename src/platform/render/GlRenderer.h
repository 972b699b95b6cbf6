// The OpenGL 3.3 core / ES 3.0 renderer: forward, flat-shaded, fogged, with billboards, 3D text,
// the UI canvas and per-view blur. Frames go through its own targets, so screenshots are exact.
#pragma once

#include "platform/render/Renderer.h"

#include <memory>

namespace sp {

class Window;

struct RendererOptions {
    int msaaSamples = 4;  ///< 0 or 1 turns multisampling off; clamped to what the GPU offers
    int maxPointLights = Renderer::kMaxPointLights;  ///< per view, 0..16
};

class GlRenderer final : public Renderer {
public:
    /// A renderer for the window's GL context (which must be current). Null, with an error line,
    /// when the window is not open or the shaders do not build.
    static std::unique_ptr<GlRenderer> create(Window& window, const RendererOptions& options = {});
    ~GlRenderer() override;

    MeshHandle createMesh(const MeshData& data) override;
    bool updateMesh(MeshHandle mesh, const MeshData& data) override;
    void destroyMesh(MeshHandle mesh) override;
    TextureHandle createTexture(const Image& image, const TextureOptions& options = {}) override;
    bool updateTexture(TextureHandle texture, const Image& image) override;
    void destroyTexture(TextureHandle texture) override;
    void render(const Frame& frame) override;
    Image screenshot() override;
    bool headless() const override { return false; }

    /// Whether the context is OpenGL ES (shaders then use the ES header).
    bool gles() const;
    /// Samples per pixel actually used for the 3D views.
    int msaaSamples() const;

    struct Impl;

private:
    explicit GlRenderer(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

}  // namespace sp
