// The OpenGL 3.3 core / ES 3.0 renderer: forward, flat-shaded, fogged, with billboards, 3D text,
// the UI canvas and per-view blur. Frames whose 3D views blur or multisample go through its own
// targets, so their screenshots are exact; other frames go straight to the window, and a screenshot
// draws the last one again into a target (the same pixels, but for blending's rounding on some
// window formats), so its draw lists and canvases must still be alive then.
#pragma once

#include "platform/render/Renderer.h"

#include <memory>

namespace sp {

class Window;

struct RendererOptions {
    /// Samples per pixel; -1 picks from the render settings' anti-aliasing (see samplesFor), 0 or 1
    /// turns multisampling off. Clamped to what the GPU offers.
    int msaaSamples = -1;
    int maxPointLights = Renderer::kMaxPointLights;  ///< per view, 0..16
    /// Small meshes that look alike share a draw call (off only to compare pictures).
    bool batchSmallMeshes = true;
    RenderSettings settings = RenderSettings::fromEnvironment();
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

    /// Premultiplies a big picture and makes its mip levels now, on the calling thread (any thread),
    /// so that a later createTexture of it only uploads them: for a picture read while the window
    /// opens. Kept until that texture is made or the picture is gone; small pictures are skipped.
    static void prepareTexels(const std::shared_ptr<const Image>& image);

    /// Whether the context is OpenGL ES (shaders then use the ES header).
    bool gles() const;
    /// Samples per pixel actually used for the 3D views.
    int msaaSamples() const;
    /// True when GL_RENDERER names a CPU renderer.
    bool softwareRenderer() const;
    void setSettings(const RenderSettings& settings) override;
    /// Compiles and links the 3D programs now (they are otherwise built on the first 3D view), e.g.
    /// behind a splash; false when one does not build (the log says which).
    bool warmUp();

    struct Impl;

private:
    explicit GlRenderer(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

}  // namespace sp
