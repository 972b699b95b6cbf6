// Gathers the scene's render components into a frame each frame and hands it to the renderer.
// Headless runs use the null renderer: everything is accepted and nothing is drawn.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/engine/System.h"
#include "platform/render/Renderer.h"
#include "platform/render/Window.h"
#include "platform/render/scene/RenderComponents.h"

namespace sp {

class RenderSystem : public System {
public:
    SystemPhase phase() const override { return SystemPhase::Render; }
    /// window may be null (headless); renderer is the GL one with a window, else the null one.
    RenderSystem(Engine& engine, std::unique_ptr<Renderer> renderer, Window* window);
    ~RenderSystem() override;

    static RenderSystem* of(const Engine& engine);

    void afterGui() override;

    /// The 2D canvas to draw over the views this frame (the UI); may return null.
    void setCanvasSource(std::function<const Canvas2D*()> source) { canvasSource_ = std::move(source); }
    /// Drawn over the canvas (the immediate GUI and the developer overlay); may return null.
    void setOverlaySource(std::function<const Canvas2D*()> source) { overlaySource_ = std::move(source); }

    Renderer& renderer() { return *renderer_; }
    Window* window() const { return window_; }
    bool headless() const { return renderer_->headless(); }
    /// Writes the last frame as a PNG; false (with a reason) headless or when writing fails.
    bool screenshot(const std::string& path, std::string& why);

    /// The texture of a picture for this renderer, uploaded once.
    TextureHandle texture(const std::shared_ptr<const Image>& image);
    /// Sends a picture that changed since its upload to the renderer again; one not uploaded yet
    /// goes up with its first draw.
    void refreshTexture(const std::shared_ptr<const Image>& image);
    MeshHandle mesh(const std::shared_ptr<const MeshData>& mesh);

    // Membership of enabled components.
    void add(RenderComponent* c);
    void remove(RenderComponent* c);

    /// The frame built last (tests read it).
    const DrawList& drawList() const { return draws_; }
    const Environment& environment() const { return environment_; }

private:
    void gather();
    void purge();

    Engine& engine_;
    std::unique_ptr<Renderer> renderer_;
    Window* window_;
    std::vector<RenderComponent*> members_;
    DrawList draws_;
    std::vector<Material> materials_;
    Environment environment_;
    std::function<const Canvas2D*()> canvasSource_;
    std::function<const Canvas2D*()> overlaySource_;
    struct CachedMesh {
        std::weak_ptr<const MeshData> source;
        MeshHandle handle;
    };
    struct CachedTexture {
        std::weak_ptr<const Image> source;
        TextureHandle handle;
    };
    std::unordered_map<const MeshData*, CachedMesh> meshes_;
    std::unordered_map<const Image*, CachedTexture> textures_;
    uint64_t frames_ = 0;
    bool warnedReleased_ = false;
};

}  // namespace sp
