/*
 * Does a renderer's bookkeeping without a GPU: a mesh is reduced to its bounds and triangle count,
 * a texture to its size. Creating adds a record to a table and wraps its id in a handle; updating,
 * destroying and rendering look that id up again and report a miss through one shared
 * HandleWarnings. render takes the views in order, applies layer and frustum culling, and leaves
 * the result in stats_, where per-frame counters start afresh while resource and warning totals
 * carry on.
 */
#include "platform/render/NullRenderer.h"

#include "platform/engine/Log.h"
#include "platform/render/Resources_internal.h"

namespace sp {

struct NullRenderer::Impl {
    struct Mesh {
        Bounds bounds;
        int triangles = 0;
    };
    ResourceTable<Mesh> meshes;
    ResourceTable<glm::ivec2> textures;
    HandleWarnings warnings;
    glm::vec2 target{1280.f, 720.f};  // pretend drawable, for aspect ratios and culling
};

NullRenderer::NullRenderer() : impl_(std::make_unique<Impl>()) {}
// Defined here because unique_ptr needs the complete Impl to delete it, and the header only
// declares that type.
NullRenderer::~NullRenderer() = default;

MeshHandle NullRenderer::createMesh(const MeshData& data) {
    // An empty string means the data is good. A rejected mesh gets handle 0, which names nothing,
    // and leaves the statistics alone.
    const std::string problem = data.validate();
    if (!problem.empty()) {
        logError("render: mesh rejected: ", problem);
        return {};
    }
    // The created count only grows; the alive count is read back from the table after each change.
    ++stats_.meshesCreated;
    const MeshHandle h{impl_->meshes.add({data.bounds(), static_cast<int>(data.triangleCount())})};
    stats_.meshesAlive = static_cast<int>(impl_->meshes.size());
    return h;
}

bool NullRenderer::updateMesh(MeshHandle mesh, const MeshData& data) {
    Impl::Mesh* m = impl_->meshes.find(mesh.id);
    if (!m) {
        impl_->warnings.warn("mesh", mesh.id, "updateMesh");
        return false;
    }
    // Checked before the record is written, so a rejected update keeps the old bounds and triangle
    // count.
    const std::string problem = data.validate();
    if (!problem.empty()) {
        logError("render: mesh update rejected: ", problem);
        return false;
    }
    *m = {data.bounds(), static_cast<int>(data.triangleCount())};
    return true;
}

void NullRenderer::destroyMesh(MeshHandle mesh) {
    if (!impl_->meshes.erase(mesh.id)) impl_->warnings.warn("mesh", mesh.id, "destroyMesh");
    stats_.meshesAlive = static_cast<int>(impl_->meshes.size());
}

TextureHandle NullRenderer::createTexture(const Image& image, const TextureOptions&) {
    if (image.empty()) {
        logError("render: texture rejected: the image is empty");
        return {};
    }
    // Only the size is kept, so the texture options have no effect here.
    ++stats_.texturesCreated;
    const TextureHandle h{impl_->textures.add({image.width(), image.height()})};
    stats_.texturesAlive = static_cast<int>(impl_->textures.size());
    return h;
}

bool NullRenderer::updateTexture(TextureHandle texture, const Image& image) {
    glm::ivec2* t = impl_->textures.find(texture.id);
    if (!t) {
        impl_->warnings.warn("texture", texture.id, "updateTexture");
        return false;
    }
    // The handle is checked first: a bad handle with an empty image reports only the handle.
    if (image.empty()) {
        logError("render: texture update rejected: the image is empty");
        return false;
    }
    *t = {image.width(), image.height()};
    return true;
}

void NullRenderer::destroyTexture(TextureHandle texture) {
    if (!impl_->textures.erase(texture.id)) impl_->warnings.warn("texture", texture.id, "destroyTexture");
    stats_.texturesAlive = static_cast<int>(impl_->textures.size());
}

void NullRenderer::render(const Frame& frame) {
    Impl& im = *impl_;
    RenderStats& s = stats_;
    ++s.frames;
    // These describe one frame and must restart at zero, since the loops below add to them.
    s.views = s.meshDraws = s.meshesDrawn = s.triangles = s.drawCalls = s.pointLights = 0;
    s.billboards = s.labels = s.canvasQuads = s.canvasBatches = s.blurredViews = 0;
    // Handle 0 is a valid way to say "no texture" and passes silently; any other id must be in the
    // table. A mesh draw has no such exception, so its id 0 is warned about.
    auto checkTexture = [&](TextureHandle t, const char* context) {
        if (t && !im.textures.find(t.id)) im.warnings.warn("texture", t.id, context);
    };
    for (const RenderView* view : orderedViews(frame)) {
        ++s.views;
        // Counted before the check for draws, so a view with nothing to draw still counts as a
        // view and, if set, as blurred.
        if (view->camera.blur) ++s.blurredViews;
        if (!view->draws) continue;
        const Camera& cam = view->camera;
        const float aspect = viewAspect(cam, im.target);
        // Projection times view puts the planes in world space, which is why mesh bounds are
        // transformed by d.world before the test.
        const Frustum frustum(cam.projectionMatrix(aspect) * cam.viewMatrix());
        // Assigned, not added: after the loop it holds the count for the last view that had draws.
        s.pointLights = static_cast<int>(pickPointLights(view->draws->lights, cam, aspect).size());
        for (const MeshDraw& d : view->draws->meshes) {
            ++s.meshDraws;
            const Impl::Mesh* m = im.meshes.find(d.mesh.id);
            if (!m) {
                im.warnings.warn("mesh", d.mesh.id, "a mesh draw");
                continue;
            }
            // Checked before culling, so a bad texture is reported even when its mesh is out of
            // sight.
            if (d.material) checkTexture(d.material->texture, "a material");
            if (!layerVisible(d.layerMask, cam.cullingMask) || !frustum.intersects(m->bounds.transformed(d.world)))
                continue;
            ++s.meshesDrawn;
            ++s.drawCalls;
            // Summed over views: a 12-triangle mesh seen by two views adds 24.
            s.triangles += m->triangles;
        }
        for (const BillboardBatch& b : view->draws->billboards) {
            checkTexture(b.texture, "a billboard batch");
            // Billboards and labels are filtered by layer alone, with no frustum test.
            if (layerVisible(b.layerMask, cam.cullingMask)) s.billboards += static_cast<int>(b.billboards.size());
        }
        for (const TextLabel& l : view->draws->labels)
            if (layerVisible(l.layerMask, cam.cullingMask) && !l.text.empty()) ++s.labels;
    }
    // The canvas belongs to the frame, not to a view, so it is counted once however many views
    // there are.
    if (frame.canvas) {
        for (const CanvasBatch& b : frame.canvas->batches()) checkTexture(b.texture, "a canvas quad");
        s.canvasQuads = frame.canvas->quadCount();
        s.canvasBatches = static_cast<int>(frame.canvas->batches().size());
    }
    s.badHandleWarnings = im.warnings.count();
}

Image NullRenderer::screenshot() { return {}; }

// At least 1 on each side, so a size of 0x0 becomes 1x1 and the aspect ratio stays finite.
void NullRenderer::setTargetSize(glm::ivec2 size) { impl_->target = glm::vec2(glm::max(size, glm::ivec2(1))); }

}  // namespace sp
