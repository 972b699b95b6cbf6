#include "platform/render/scene/RenderSystem.h"

#include <algorithm>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"

namespace sp {

RenderSystem::RenderSystem(Engine& engine, std::unique_ptr<Renderer> renderer, Window* window)
    : engine_(engine), renderer_(std::move(renderer)), window_(window) {}

// Runs while renderer_ still exists, since members are destroyed after this body. The handles must
// be given back before then.
RenderSystem::~RenderSystem() {
    for (auto& [k, m] : meshes_) renderer_->destroyMesh(m.handle);
    for (auto& [k, t] : textures_) renderer_->destroyTexture(t.handle);
}

RenderSystem* RenderSystem::of(const Engine& engine) { return engine.system<RenderSystem>(); }

void RenderSystem::add(RenderComponent* c) {
    // A component listed twice would be drawn twice, so a repeated add is ignored.
    if (std::find(members_.begin(), members_.end(), c) == members_.end()) members_.push_back(c);
}

void RenderSystem::remove(RenderComponent* c) { std::erase(members_, c); }

TextureHandle RenderSystem::texture(const std::shared_ptr<const Image>& image) {
    if (!image) return {};
    auto it = textures_.find(image.get());
    // The key is a bare address, which a new picture may reuse after the old one is freed. An
    // expired source reveals that, and the stale texture is replaced instead of being returned for
    // the wrong picture.
    if (it != textures_.end() && !it->second.source.expired()) return it->second.handle;
    if (it != textures_.end()) renderer_->destroyTexture(it->second.handle);
    TextureHandle h;
    if (image->hasPixels() || renderer_->headless()) {
        h = renderer_->createTexture(*image);  // headless takes only the size
    } else {
        // Put away until drawn (or released after an upload elsewhere): made again for the upload.
        std::vector<uint8_t> again = image->remakePixels();
        if (!again.empty()) {
            h = renderer_->createTexture(Image(image->width(), image->height(), std::move(again)));
        } else {
            if (!warnedReleased_) logWarning("render: a picture's pixels are gone; drawn plain");
            warnedReleased_ = true;
            return {};
        }
    }
    textures_[image.get()] = {image, h};
    // The driver holds its own copy now. Draw-only pictures are made as mutable objects by their
    // owner, who allows this one change through the shared const view.
    if (h && !renderer_->headless() && image->drawOnly()) const_cast<Image&>(*image).releasePixels();
    return h;
}

void RenderSystem::refreshTexture(const std::shared_ptr<const Image>& image) {
    if (!image) return;
    auto it = textures_.find(image.get());
    // Only a live, uploaded picture that still has its pixels can be sent again. The handle stays
    // the same, so nothing that stored it needs updating.
    if (it == textures_.end() || it->second.source.expired() || !image->hasPixels()) return;
    renderer_->updateTexture(it->second.handle, *image);
}

MeshHandle RenderSystem::mesh(const std::shared_ptr<const MeshData>& data) {
    if (!data) return {};
    auto it = meshes_.find(data.get());
    if (it != meshes_.end() && !it->second.source.expired()) return it->second.handle;
    if (it != meshes_.end()) renderer_->destroyMesh(it->second.handle);
    const MeshHandle h = renderer_->createMesh(*data);
    meshes_[data.get()] = {data, h};
    // As with pictures: the driver holds the vertices now, and the maker allowed this one change.
    if (h && !renderer_->headless() && data->drawOnly) const_cast<MeshData&>(*data).release();
    return h;
}

void RenderSystem::gather() {
    draws_.clear();
    // Cleared together with draws_, whose mesh entries point into this vector.
    materials_.clear();
    environment_ = Environment{};
    bool haveSun = false;
    // Materials are copied so that textures resolve to this renderer's handles; reserve keeps the
    // pointers the draws hold stable.
    size_t meshCount = 0;
    for (RenderComponent* c : members_)
        if (dynamic_cast<MeshRenderer*>(c)) ++meshCount;
    // The count is an upper bound, as it includes disabled and meshless renderers. With five
    // renderers, two of them disabled, room for five is reserved and three are pushed, so the
    // vector never reallocates.
    materials_.reserve(meshCount);
    for (RenderComponent* c : members_) {
        if (!c->alive() || !c->isActiveAndEnabled()) continue;
        const uint32_t layer = layerBit(c->object().layer());
        if (auto* m = dynamic_cast<MeshRenderer*>(c)) {
            if (!m->mesh) continue;
            materials_.push_back(m->material);
            if (m->texture) materials_.back().texture = texture(m->texture);
            draws_.meshes.push_back({mesh(m->mesh), &materials_.back(), m->transform().localToWorld(), layer});
        } else if (auto* l = dynamic_cast<SceneLight*>(c)) {
            if (l->type == LightType::Point)
                draws_.lights.push_back({l->transform().position(), l->color, l->intensity, l->range});
            else if (!haveSun) {
                // The first active directional light in members_ order becomes the sun; later ones
                // are ignored.
                haveSun = true;
                environment_.sun.direction = l->transform().forward();
                environment_.sun.color = l->color;
                environment_.sun.intensity = l->intensity;
            }
        } else if (auto* e = dynamic_cast<SceneEnvironment*>(c)) {
            // Assigning the environment overwrites its sun as well, so a sun already taken from a
            // light is put back. A light met later overwrites it anyway, which makes the order of
            // the two irrelevant. Without a directional light the environment's own sun stays.
            const SunLight sun = environment_.sun;
            environment_ = e->environment;
            if (haveSun) environment_.sun = sun;
        } else if (auto* p = dynamic_cast<ParticleSystem*>(c)) {
            // With no live particles, no batch is added and the texture isn't requested.
            if (p->emitter.aliveCount() == 0) continue;
            BillboardBatch b;
            p->emitter.appendBillboards(b.billboards);
            b.additive = p->additive;
            b.texture = texture(p->texture);
            b.layerMask = layer;
            draws_.billboards.push_back(std::move(b));
        } else if (auto* t = dynamic_cast<TextLabel3D*>(c)) {
            TextLabel label;
            label.text = t->text;
            label.position = t->transform().position();
            label.size = t->size;
            label.color = t->color;
            label.depthTest = t->depthTest;
            label.layerMask = layer;
            draws_.labels.push_back(std::move(label));
        }
    }
}

void RenderSystem::afterGui() {
    ++frames_;
    // Nothing is seen headless; the canvas and GUI still ran their logic.
    if (renderer_->headless()) return;
    gather();
    Frame frame;
    std::vector<SceneCamera*> cams;
    for (RenderComponent* c : members_)
        if (auto* cam = dynamic_cast<SceneCamera*>(c); cam && cam->isActiveAndEnabled()) cams.push_back(cam);
    // The views share one draw list by pointer. It is a member and stays untouched until the next
    // gather(), so it outlives render().
    for (SceneCamera* cam : cams) frame.views.push_back({cam->view(), &draws_, environment_});
    frame.canvas = canvasSource_ ? canvasSource_() : nullptr;
    frame.overlay = overlaySource_ ? overlaySource_() : nullptr;
    renderer_->render(frame);
    if (window_) window_->swap();
    // Runs on frames 120, 240 and so on, so a dropped mesh or picture can keep its GPU copy for up
    // to 120 frames.
    if (frames_ % 120 == 0) purge();
}

void RenderSystem::purge() {
    for (auto it = meshes_.begin(); it != meshes_.end();) {
        if (it->second.source.expired()) {
            renderer_->destroyMesh(it->second.handle);
            // erase() returns the next entry, so the iterator advances only in the other branch.
            it = meshes_.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = textures_.begin(); it != textures_.end();) {
        if (it->second.source.expired()) {
            renderer_->destroyTexture(it->second.handle);
            it = textures_.erase(it);
        } else {
            ++it;
        }
    }
}

bool RenderSystem::screenshot(const std::string& path, std::string& why) {
    // Checked first so that the caller gets the real reason; why is written only on failure.
    if (renderer_->headless()) {
        why = "screenshots need a window (run without --headless)";
        return false;
    }
    if (!renderer_->saveScreenshot(path)) {
        why = "could not write " + path;
        return false;
    }
    return true;
}

}  // namespace sp
