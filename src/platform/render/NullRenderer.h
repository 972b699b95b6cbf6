// A renderer that draws nothing: headless servers, tests and tools. It checks handles exactly like
// the GL one and counts everything in stats(), so tests can tell what would have been drawn.
#pragma once

#include "platform/render/Renderer.h"

#include <memory>

namespace sp {

class NullRenderer final : public Renderer {
public:
    NullRenderer();
    ~NullRenderer() override;

    MeshHandle createMesh(const MeshData& data) override;
    bool updateMesh(MeshHandle mesh, const MeshData& data) override;
    void destroyMesh(MeshHandle mesh) override;
    TextureHandle createTexture(const Image& image, const TextureOptions& options = {}) override;
    bool updateTexture(TextureHandle texture, const Image& image) override;
    void destroyTexture(TextureHandle texture) override;
    /// Counts views, draws (after layer and frustum culling), billboards, labels and canvas quads.
    void render(const Frame& frame) override;
    /// Always empty: there are no pixels.
    Image screenshot() override;
    bool headless() const override { return true; }
    /// The drawable size to pretend, for aspect ratios and culling (1280x720 until set).
    void setTargetSize(glm::ivec2 size);

    struct Impl;

private:
    std::unique_ptr<Impl> impl_;
};

}  // namespace sp
