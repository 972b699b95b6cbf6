#include "platform/render/scene/StaticBatch.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneObject.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/scene/RenderComponents.h"

namespace sp {
namespace {

bool g_batching = [] {
    const char* v = std::getenv("SP_STATIC_BATCH");
    return !(v && std::strcmp(v, "off") == 0);
}();

bool sameMaterial(const Material& a, const Material& b) {
    return a.color == b.color && a.texture == b.texture && a.emissive == b.emissive && a.unlit == b.unlit &&
           a.transparent == b.transparent && a.doubleSided == b.doubleSided && a.fog == b.fog && a.shader == b.shader &&
           a.floats() == b.floats() && a.vectors() == b.vectors();
}

// See-through and effect materials are drawn back to front one by one: merged, they could not be.
bool mergeable(const MeshRenderer& r) {
    return r.mesh && !r.mesh->empty() && !r.material.transparent && r.material.shader == MaterialShader::Standard;
}

struct Lamp {
    vec3 at;
    float range;
};

// The lamps whose reach touches a triangle, as bits.
uint32_t lampsReaching(const std::vector<Lamp>& lamps, const vec3& a, const vec3& b, const vec3& c) {
    const vec3 lo = glm::min(a, glm::min(b, c)), hi = glm::max(a, glm::max(b, c));
    uint32_t mask = 0;
    for (size_t i = 0; i < lamps.size() && i < 32; ++i) {
        const vec3 gap = glm::clamp(lamps[i].at, lo, hi) - lamps[i].at;
        if (glm::dot(gap, gap) <= lamps[i].range * lamps[i].range) mask |= 1u << i;
    }
    return mask;
}

struct Group {
    Material material;
    std::shared_ptr<const Image> texture;
    int layer = 0;
    uint32_t lamps = 0;
    MeshData mesh;
    std::vector<MeshRenderer*> renderers;
    std::vector<int> remap;  ///< the current part's vertex to this group's, -1 before its first use
};

void appendTriangle(Group& g, const MeshData& part, const uint32_t* tri) {
    MeshData& m = g.mesh;
    for (int k = 0; k < 3; ++k) {
        const uint32_t v = tri[k];
        if (g.remap[v] < 0) {
            g.remap[v] = static_cast<int>(m.positions.size());
            m.positions.push_back(part.positions[v]);
            m.normals.push_back(part.normals[v]);
            m.colors.push_back(part.colors[v]);
            m.uvs.push_back(part.uvs[v]);
        }
        m.indices.push_back(static_cast<uint32_t>(g.remap[v]));
    }
}

}  // namespace

bool staticBatching() { return g_batching; }
void setStaticBatching(bool on) { g_batching = on; }

StaticBatchResult batchStaticMeshes(Engine& engine, const std::vector<SceneObject*>& roots) {
    StaticBatchResult result;
    if (!g_batching) return result;
    // Parts are split by the lamps that reach them as well: a merged mesh the renderer lights cell
    // by cell would need a call wherever the lamps change, most of them on a lit map.
    std::vector<Lamp> lamps;
    for (SceneObject* o : engine.objects())
        if (o->activeInHierarchy())
            for (SceneLight* l : o->getComponents<SceneLight>())
                if (l->type == LightType::Point) lamps.push_back({l->transform().position(), l->range});
    std::vector<std::unique_ptr<Group>> groups;
    std::vector<Group*> touched;
    for (SceneObject* root : roots) {
        if (!root || !root->activeInHierarchy()) continue;
        for (MeshRenderer* r : root->getComponentsInChildren<MeshRenderer>()) {
            if (!r->enabled() || !mergeable(*r)) continue;
            const int layer = r->object().layer();
            // Vertices go to world space here; the builder keeps normals and mirrored windings right.
            MeshBuilder world;
            world.add(*r->mesh, r->transform().localToWorld());
            const MeshData& part = world.data();
            touched.clear();
            for (size_t t = 0; t + 2 < part.indices.size(); t += 3) {
                const uint32_t* tri = &part.indices[t];
                const uint32_t lit = lampsReaching(lamps, part.positions[tri[0]], part.positions[tri[1]],
                                                   part.positions[tri[2]]);
                Group* g = nullptr;
                for (auto& candidate : groups)
                    if (candidate->lamps == lit && candidate->layer == layer && candidate->texture == r->texture &&
                        sameMaterial(candidate->material, r->material))
                        g = candidate.get();
                if (!g) {
                    groups.push_back(std::make_unique<Group>());
                    g = groups.back().get();
                    g->material = r->material;
                    g->texture = r->texture;
                    g->layer = layer;
                    g->lamps = lit;
                }
                if (std::find(touched.begin(), touched.end(), g) == touched.end()) {
                    touched.push_back(g);
                    g->remap.assign(part.positions.size(), -1);
                    g->renderers.push_back(r);
                }
                appendTriangle(*g, part, tri);
            }
        }
    }
    // A part alone in its groups gains nothing from a copy: it stays as it was.
    std::vector<MeshRenderer*> alone;
    for (auto& g : groups) {
        if (g->renderers.size() > 1) continue;
        bool elsewhere = false;
        for (auto& other : groups)
            if (other != g &&
                std::find(other->renderers.begin(), other->renderers.end(), g->renderers[0]) != other->renderers.end())
                elsewhere = true;
        if (!elsewhere) alone.push_back(g->renderers[0]);
    }
    // The sun's map takes every merged caster in one mesh of its own; the batches then cast nothing.
    MeshData casters;
    for (auto& g : groups) {
        if (g->renderers.size() == 1 && std::find(alone.begin(), alone.end(), g->renderers[0]) != alone.end()) continue;
        if (!g->material.unlit) {
            const auto base = static_cast<uint32_t>(casters.positions.size());
            casters.positions.insert(casters.positions.end(), g->mesh.positions.begin(), g->mesh.positions.end());
            for (uint32_t i : g->mesh.indices) casters.indices.push_back(base + i);
            g->material.castsShadow = false;
        }
        SceneObject& o = engine.createObject("StaticBatch" + std::to_string(result.batches));
        o.setLayer(g->layer);
        // Drawn only, and made mutable: a windowed game lets its vertices go once uploaded.
        g->mesh.drawOnly = true;
        auto& merged = o.addComponent<MeshRenderer>(std::make_shared<MeshData>(std::move(g->mesh)), g->material);
        merged.texture = g->texture;
        for (MeshRenderer* r : g->renderers)
            if (r->enabled()) {
                r->setEnabled(false);
                r->mesh.reset();  // its copy is in the batch; a map's own parts are made for it alone
                ++result.merged;
            }
        ++result.batches;
    }
    if (!casters.empty()) {
        SceneObject& o = engine.createObject("StaticShadowCasters");
        Material shadowOnly;
        shadowOnly.shadowOnly = true;
        casters.drawOnly = true;
        o.addComponent<MeshRenderer>(std::make_shared<MeshData>(std::move(casters)), shadowOnly);
    }
    return result;
}

}  // namespace sp
