// One view: clear or sky, opaque meshes front to back, then everything see-through back to front.
#include "platform/render/GlRenderer_internal.h"

#include "platform/engine/Log.h"
#include "platform/render/GlShaders_internal.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <string>

namespace sp {

namespace {

// Stands in for a null material pointer, so drawMeshRange can work through one reference. It is
// built on the first call and shared by every later one.
const Material& defaultMaterial() {
    static const Material m;
    return m;
}

// Tells which vector of the draw list an Item's index points into.
enum class ItemKind { Mesh, Billboards, Label };

// One sortable entry of a view. It refers to the draw list by index instead of copying the draw,
// and mesh is null for billboards and labels.
struct Item {
    // From the camera to the centre of a mesh's world bounds, to the mean position of a billboard
    // batch, or to a label's position.
    float distance;
    ItemKind kind;
    size_t index;
    const GlMesh* mesh;
};

// How far from the camera the sun's shadows reach, in metres: far enough for a mission yard, near
// enough that a 1024 map gives about 7 cm a texel.
constexpr float kShadowDistance = 32.f;
// Frames a shadow map is kept while the camera stays in the same metre: moving casters update at 15 Hz.
constexpr int kShadowRefreshFrames = 4;

// Draws that look the same wherever their vertices are: one call can take them all.
bool sameLook(const Material& a, const Material& b) {
    return a.color == b.color && a.texture == b.texture && a.emissive == b.emissive && a.unlit == b.unlit &&
           a.doubleSided == b.doubleSided && a.fog == b.fog && a.shader == b.shader;
}

bool castsShadow(const MeshDraw& d) {
    const Material* m = d.material;
    return !m || m->shadowOnly || (m->castsShadow && !m->transparent && !m->unlit);
}

}  // namespace

// The program that owns these locations must be in use, since glUniform writes to the current
// program. Start, end and density travel as one vec3.
void setFogUniforms(GLint mode, GLint color, GLint params, const Environment& env) {
    const Fog& f = env.fog;
    glUniform1i(mode, static_cast<int>(f.mode));
    glUniform3f(color, f.color.x, f.color.y, f.color.z);
    glUniform3f(params, f.start, f.end, f.density);
}

// Draws three vertices with no vertex buffer; emptyVao is bound because a core profile refuses to
// draw without a vertex array. It must come after the opaque meshes for the depth test to save any
// work.
void GlRenderer::Impl::drawSky(const Camera&, const Sky& s, const glm::mat4& viewProj) {
    sky.use();
    glUniformMatrix4fv(skyInvViewProj, 1, GL_FALSE, glm::value_ptr(glm::inverse(viewProj)));
    glUniform3fv(skyZenith, 1, glm::value_ptr(s.zenith));
    glUniform3fv(skyHorizon, 1, glm::value_ptr(s.horizon));
    glUniform3fv(skyGround, 1, glm::value_ptr(s.ground));
    // At the far plane behind whatever was drawn: the depth test skips every covered pixel.
    glEnable(GL_DEPTH_TEST);
    // Cleared depth is 1.0 by default, the same as the far plane, so LESS would reject the sky on
    // the very pixels it has to fill.
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_FALSE);
    glBindVertexArray(emptyVao);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    // Depth writes go back on because glClear obeys this mask too, not just draws.
    glDepthMask(GL_TRUE);
    ++stats->drawCalls;
}

// Gathers the view's lighting on the CPU without touching a program; useLitVariant uploads it when
// a variant first draws in the view. Call it after drawShadowMap, whose result it reads, and
// before the view's first drawMesh.
void GlRenderer::Impl::setLitFrame(const Camera& cam, const Environment& env, const std::vector<PointLight>& lights,
                                   const glm::mat4& viewProj) {
    GlLitFrame& f = litFrame;
    f.viewProj = viewProj;
    f.cameraPos = cam.position;
    const float len = glm::length(env.sun.direction);
    // The sun's direction is the way its light travels, so it is negated: (0, -2, 0) has length 2
    // and gives (0, 1, 0). A direction of almost no length would divide by zero, so the sun then
    // stands straight overhead.
    f.toSun = len > 1e-6f ? -env.sun.direction / len : glm::vec3(0.f, 1.f, 0.f);
    f.sunColor = env.sun.color * env.sun.intensity;
    f.ambientSky = env.ambient;
    f.ambientGround = env.ambientGround;
    f.shadowOn = shadow.ready;
    // Without a ready map the old matrix and texel stay in litFrame, which does no harm: shadowOn
    // is false, so no variant with shadows is chosen.
    if (shadow.ready) {
        f.shadowMatrix = shadow.matrix;
        f.shadowTexel = shadow.texelWorld;
        // Unit 1 always holds the shadow sampler, so it never shares a unit with the colour texture.
        glActiveTexture(GL_TEXTURE1);
        glBindTexture(GL_TEXTURE_2D, shadow.depth);
        glActiveTexture(GL_TEXTURE0);
    }
    // The mode is multiplied into the variant number in drawMeshRange, so a value outside 0..3
    // would pick an unrelated variant or run past the table.
    f.fogMode = std::clamp(static_cast<int>(env.fog.mode), 0, 3);
    f.fogColor = env.fog.color;
    f.fogParams = glm::vec3(env.fog.start, env.fog.end, env.fog.density);
    // Makes every variant's uniforms stale at once. Variants start at serial 0 and the first view
    // gets 1, so a new variant is filled as well.
    ++f.serial;
    const int n = std::min(static_cast<int>(lights.size()), shaders::kMaxLights);
    viewLightCount = n;
    for (int i = 0; i < n; ++i) {
        // The floor also catches negative ranges: meshLightMask squares the reach, and -5 would
        // otherwise count as 5.
        viewLightPosRange[i] = glm::vec4(lights[i].position, std::max(lights[i].range, 1e-3f));
        viewLightColor[i] = lights[i].color * lights[i].intensity;
    }
}

GlLitVariant* GlRenderer::Impl::useLitVariant(int variant) {
    GlLitVariant& v = litVariants[variant];
    if (!v.tried) {
        v.tried = true;
        const std::string name = "lit variant " + std::to_string(variant);
        if (v.program.build(name, shaders::kLitVertex, shaders::litVariantDefines(variant) + shaders::kLitFragment,
                            gles)) {
            const GlProgram& l = v.program;
            v.u = {l.uniform("uViewProj"),      l.uniform("uModel"),         l.uniform("uNormalMat"),
                   l.uniform("uColor"),         l.uniform("uEmissive"),      l.uniform("uTexture"),
                   l.uniform("uCameraPos"),     l.uniform("uToSun"),         l.uniform("uSunColor"),
                   l.uniform("uAmbientSky"),    l.uniform("uAmbientGround"), l.uniform("uLightCount"),
                   l.uniform("uLightPosRange"), l.uniform("uLightColor"),    l.uniform("uFogColor"),
                   l.uniform("uFogParams"),     l.uniform("uShadowMatrix"),  l.uniform("uShadowMap"),
                   l.uniform("uShadowTexel")};
            v.program.use();
            glUniform1i(v.u.texture, 0);
            glUniform1i(v.u.shadowMap, 1);
        }
    }
    if (!v.program.id()) return nullptr;
    v.program.use();
    const GlLitFrame& f = litFrame;
    if (v.frame != f.serial) {
        v.frame = f.serial;
        const LitUniforms& u = v.u;
        glUniformMatrix4fv(u.viewProj, 1, GL_FALSE, glm::value_ptr(f.viewProj));
        glUniform3fv(u.cameraPos, 1, glm::value_ptr(f.cameraPos));
        glUniform3fv(u.toSun, 1, glm::value_ptr(f.toSun));
        glUniform3fv(u.sunColor, 1, glm::value_ptr(f.sunColor));
        glUniform3fv(u.ambientSky, 1, glm::value_ptr(f.ambientSky));
        glUniform3fv(u.ambientGround, 1, glm::value_ptr(f.ambientGround));
        if (f.shadowOn) {
            glUniformMatrix4fv(u.shadowMatrix, 1, GL_FALSE, glm::value_ptr(f.shadowMatrix));
            glUniform1f(u.shadowTexel, f.shadowTexel);
        }
        glUniform3fv(u.fogColor, 1, glm::value_ptr(f.fogColor));
        glUniform3fv(u.fogParams, 1, glm::value_ptr(f.fogParams));
        v.lightMask = ~0u;
    }
    return &v;
}

// Bit i stands for viewLightPosRange[i], so a mask is good only until the next setLitFrame.
uint32_t GlRenderer::Impl::meshLightMask(const Bounds& world) const {
    // Only the lights whose reach touches the mesh: the shader's light loop runs for every pixel.
    uint32_t mask = 0;
    for (int i = 0; i < viewLightCount; ++i) {
        const glm::vec3 c(viewLightPosRange[i]);
        const float r = viewLightPosRange[i].w;
        // The point of the box closest to the light. For a light at x = 10 with range 4 and a box
        // ending at x = 7, the gap is 3 and 9 <= 16 sets the bit. A light inside the box has no
        // gap and always counts.
        const glm::vec3 nearest = glm::clamp(c, world.min, world.max);
        const glm::vec3 gap = nearest - c;
        if (glm::dot(gap, gap) <= r * r) mask |= 1u << i;
    }
    return mask;
}

void GlRenderer::Impl::drawMesh(const MeshDraw& d, const GlMesh& mesh) {
    const bool unlit = d.material && d.material->unlit;
    ++stats->meshesDrawn;
    if (mesh.cells.empty()) {
        drawMeshRange(d, mesh, unlit ? 0u : meshLightMask(mesh.bounds.transformed(d.world)), 0,
                      static_cast<uint32_t>(mesh.indexCount));
        return;
    }
    // Cells in view that are neighbours in the index buffer go as one run while no pixel of it
    // would loop over more lamp slots than its own cell needs: lamps that do not reach a pixel add
    // exactly nothing, so the picture is the same. Cells out of view between two such cells go
    // along too: they light no pixel, and cost less than the call a gap would.
    uint32_t first = 0, count = 0, runMask = 0, gap = 0;
    int runSlots = 0;
    auto slotsOf = [](uint32_t mask) { return shaders::litLightSlots(std::popcount(mask)); };
    auto flush = [&] {
        if (count) drawMeshRange(d, mesh, runMask, first, count);
        count = gap = 0;
    };
    for (const GlMeshCell& c : mesh.cells) {
        const Bounds world = c.bounds.transformed(d.world);
        if (!viewFrustum.intersects(world)) {
            if (count && c.firstIndex == first + count + gap)
                gap += c.indexCount;
            else
                flush();
            continue;
        }
        const uint32_t mask = unlit ? 0u : meshLightMask(world);
        const int slots = slotsOf(mask);
        if (count && (c.firstIndex != first + count + gap || slotsOf(runMask | mask) > std::min(runSlots, slots)))
            flush();
        if (!count) {
            first = c.firstIndex;
            runMask = 0;
            runSlots = slots;
        }
        runMask |= mask;
        runSlots = std::min(runSlots, slots);
        count += gap + c.indexCount;
        gap = 0;
    }
    flush();
}

void GlRenderer::Impl::drawMeshRange(const MeshDraw& d, const GlMesh& mesh, uint32_t mask, uint32_t first,
                                     uint32_t count) {
    const Material& m = d.material ? *d.material : defaultMaterial();
    const GLuint tex = texture(m.texture, "a material");
    int variant = tex ? shaders::kLitTexture : 0;
    if (m.unlit)
        variant |= shaders::kLitUnlit;
    else
        variant |= (mask ? shaders::kLitLights : 0) | (litFrame.shadowOn ? shaders::kLitShadow : 0);
    const int slots = shaders::litLightSlots(std::popcount(mask));
    if (slots <= shaders::kLitFixedLights) variant |= slots * shaders::kLitLightCountUnit;
    if (m.fog) variant |= litFrame.fogMode * shaders::kLitFogUnit;
    GlLitVariant* v = useLitVariant(variant);
    if (!v) return;
    const LitUniforms& u = v->u;
    if (mask && mask != v->lightMask) {
        glm::vec4 posRange[shaders::kMaxLights];
        glm::vec3 colors[shaders::kMaxLights];
        int n = 0;
        for (int i = 0; i < viewLightCount; ++i) {
            if (!(mask & (1u << i))) continue;
            const glm::vec4& l = viewLightPosRange[i];
            posRange[n] = glm::vec4(glm::vec3(l), 1.f / (l.w * l.w));
            colors[n] = viewLightColor[i];
            ++n;
        }
        for (; n < slots; ++n) {
            // Far off, with a reach of 1 m and no colour: it adds exactly nothing, and no NaN.
            posRange[n] = glm::vec4(1e6f, 1e6f, 1e6f, 1.f);
            colors[n] = glm::vec3(0.f);
        }
        glUniform1i(u.lightCount, n);
        glUniform4fv(u.lightPosRange, n, glm::value_ptr(posRange[0]));
        glUniform3fv(u.lightColor, n, glm::value_ptr(colors[0]));
        v->lightMask = mask;
    }
    glUniformMatrix4fv(u.model, 1, GL_FALSE, glm::value_ptr(d.world));
    const glm::mat3 normalMat = glm::transpose(glm::inverse(glm::mat3(d.world)));
    glUniformMatrix3fv(u.normalMat, 1, GL_FALSE, glm::value_ptr(normalMat));
    glUniform4fv(u.color, 1, glm::value_ptr(m.color));
    glUniform3fv(u.emissive, 1, glm::value_ptr(m.emissive));
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, tex ? tex : whiteTexture);
    // A mirroring world matrix flips the winding on screen.
    const bool mirrored = glm::determinant(glm::mat3(d.world)) < 0.f;
    if (m.doubleSided)
        glDisable(GL_CULL_FACE);
    else
        glEnable(GL_CULL_FACE);
    glFrontFace(mirrored ? GL_CCW : GL_CW);
    glBindVertexArray(mesh.vao);
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(count), GL_UNSIGNED_INT,
                   reinterpret_cast<void*>(static_cast<uintptr_t>(first) * sizeof(uint32_t)));
    ++stats->drawCalls;
    stats->triangles += static_cast<int>(count / 3);
}

void GlRenderer::Impl::drawView(const RenderView& view) {
    const Camera& cam = view.camera;
    const Environment& env = view.environment;
    const Rect vp = glViewportRect(cam, viewTarget);
    const auto x = static_cast<GLint>(vp.x), y = static_cast<GLint>(vp.y);
    const auto w = static_cast<GLsizei>(vp.w), h = static_cast<GLsizei>(vp.h);
    if (w <= 0 || h <= 0) return;
    const bool ready3d = (cam.clear == ClearMode::Sky && env.sky.mode == SkyMode::Gradient) || view.draws ? ensure3d()
                                                                                                          : programs3dOk;
    const float aspect = static_cast<float>(w) / static_cast<float>(h);
    // The shadow map goes first: it has its own target and viewport.
    if (ready3d && view.draws && options.settings.shadows && !shadow.ready && env.sun.intensity > 0.f)
        drawShadowMap(view);
    glBindFramebuffer(GL_FRAMEBUFFER, viewFbo);
    glViewport(x, y, w, h);
    glEnable(GL_SCISSOR_TEST);
    glScissor(x, y, w, h);
    glDepthMask(GL_TRUE);
    const glm::mat4 viewProj = cam.projectionMatrix(aspect) * cam.viewMatrix();

    bool skyPending = false;
    switch (cam.clear) {
        case ClearMode::Sky:
            if (env.sky.mode == SkyMode::Color || !ready3d) {
                glClearColor(env.sky.color.x, env.sky.color.y, env.sky.color.z, 1.f);
                glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            } else {
                glClear(GL_DEPTH_BUFFER_BIT);
                skyPending = true;
            }
            break;
        case ClearMode::Color:
            glClearColor(cam.clearColor.x, cam.clearColor.y, cam.clearColor.z, cam.clearColor.w);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            break;
        case ClearMode::DepthOnly: glClear(GL_DEPTH_BUFFER_BIT); break;
        case ClearMode::None: break;
    }
    if (!view.draws || !ready3d) {
        if (skyPending) drawSky(cam, env.sky, viewProj);
        return;
    }
    const DrawList& dl = *view.draws;
    const std::vector<PointLight> lights =
        pickPointLights(dl.lights, cam, aspect, std::min(options.maxPointLights, options.settings.maxPointLights));
    stats->pointLights = static_cast<int>(lights.size());

    const Frustum frustum(viewProj);
    viewFrustum = frustum;
    std::vector<Item> opaque, blended;
    for (size_t i = 0; i < dl.meshes.size(); ++i) {
        const MeshDraw& d = dl.meshes[i];
        ++stats->meshDraws;
        const GlMesh* mesh = meshes.find(d.mesh.id);
        if (!mesh) {
            warnings.warn("mesh", d.mesh.id, "a mesh draw");
            continue;
        }
        if (!layerVisible(d.layerMask, cam.cullingMask) || (d.material && d.material->shadowOnly)) continue;
        const Bounds world = mesh->bounds.transformed(d.world);
        if (!frustum.intersects(world)) continue;
        const float dist = glm::length(world.center() - cam.position);
        const bool transparent = d.material &&
                                 (d.material->transparent || d.material->shader != MaterialShader::Standard);
        (transparent ? blended : opaque).push_back({dist, ItemKind::Mesh, i, mesh});
    }
    for (size_t i = 0; i < dl.billboards.size(); ++i) {
        const BillboardBatch& b = dl.billboards[i];
        if (b.billboards.empty() || !layerVisible(b.layerMask, cam.cullingMask)) continue;
        glm::vec3 c(0.f);
        for (const Billboard& p : b.billboards) c += p.position;
        c /= static_cast<float>(b.billboards.size());
        blended.push_back({glm::length(c - cam.position), ItemKind::Billboards, i, nullptr});
    }
    for (size_t i = 0; i < dl.labels.size(); ++i) {
        const TextLabel& l = dl.labels[i];
        if (l.text.empty() || !layerVisible(l.layerMask, cam.cullingMask)) continue;
        blended.push_back({glm::length(l.position - cam.position), ItemKind::Label, i, nullptr});
    }

    // Front to back lets the depth test skip hidden fragments, which matters on tile and software GPUs.
    std::sort(opaque.begin(), opaque.end(), [](const Item& a, const Item& b) { return a.distance < b.distance; });
    std::stable_sort(blended.begin(), blended.end(),
                     [](const Item& a, const Item& b) { return a.distance > b.distance; });

    setLitFrame(cam, env, lights, viewProj);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_BLEND);
    // Small meshes (soldiers' parts, props) that look alike and have the same lamps go as one
    // draw, moved to world space here: each call costs a phone's WebGL more than their vertices.
    batchVerts.clear();
    batchIndices.clear();
    batches.clear();
    batchOf.assign(opaque.size(), -1);
    for (size_t i = 0; i < opaque.size(); ++i) {
        const MeshDraw& d = dl.meshes[opaque[i].index];
        if (opaque[i].mesh->small.empty() || !options.batchSmallMeshes) continue;
        const Material& m = d.material ? *d.material : defaultMaterial();
        const uint32_t mask = m.unlit ? 0u : meshLightMask(opaque[i].mesh->bounds.transformed(d.world));
        int b = 0;
        while (b < static_cast<int>(batches.size()) && !(batches[static_cast<size_t>(b)].lightMask == mask &&
                                                         sameLook(*batches[static_cast<size_t>(b)].material, m)))
            ++b;
        if (b == static_cast<int>(batches.size())) batches.push_back({&m, mask, 0, 0, 0, i});
        ++batches[static_cast<size_t>(b)].members;
        batchOf[i] = b;
    }
    for (size_t b = 0; b < batches.size(); ++b) {
        SmallBatch& batch = batches[b];
        if (batch.members < 2) continue;
        batch.firstIndex = static_cast<uint32_t>(batchIndices.size());
        for (size_t i = batch.leader; i < opaque.size(); ++i)
            if (batchOf[i] == static_cast<int>(b)) appendSmall(*opaque[i].mesh, dl.meshes[opaque[i].index].world);
        batch.indexCount = static_cast<uint32_t>(batchIndices.size()) - batch.firstIndex;
    }
    if (!batchIndices.empty()) streamMesh(batchMesh, batchVerts, batchIndices);
    for (size_t i = 0; i < opaque.size(); ++i) {
        const SmallBatch* batch = batchOf[i] >= 0 ? &batches[static_cast<size_t>(batchOf[i])] : nullptr;
        if (!batch || batch->members < 2) {
            drawMesh(dl.meshes[opaque[i].index], *opaque[i].mesh);
        } else if (batch->leader == i) {
            const MeshDraw together{{}, batch->material, glm::mat4(1.f), 1u};
            drawMeshRange(together, batchMesh, batch->lightMask, batch->firstIndex, batch->indexCount);
            stats->meshesDrawn += batch->members;
        }
    }
    if (skyPending) drawSky(cam, env.sky, viewProj);

    if (!blended.empty()) {
        glEnable(GL_BLEND);
        glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        glDepthMask(GL_FALSE);
        setSpriteFrame(billboard, billboardU, cam, env, viewProj);
        setSpriteFrame(sprite, spriteU, cam, env, viewProj);
        for (const Item& it : blended) {
            switch (it.kind) {
                case ItemKind::Mesh:
                    if (dl.meshes[it.index].material->shader == MaterialShader::Burst) {
                        drawBurst(dl.meshes[it.index], *it.mesh, viewProj);
                        break;
                    }
                    glEnable(GL_DEPTH_TEST);
                    drawMesh(dl.meshes[it.index], *it.mesh);
                    break;
                case ItemKind::Billboards: drawBillboards(dl.billboards[it.index], cam, env, viewProj); break;
                case ItemKind::Label: drawLabel(dl.labels[it.index], cam, env, viewProj); break;
            }
        }
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
    }
    glFrontFace(GL_CW);
    glEnable(GL_DEPTH_TEST);
}

void GlRenderer::Impl::appendSmall(const GlMesh& mesh, const glm::mat4& world) {
    const auto base = static_cast<uint32_t>(batchVerts.size());
    const glm::mat3 normalMat = glm::transpose(glm::inverse(glm::mat3(world)));
    for (const GlVertex& v : mesh.small) {
        GlVertex o = v;
        const glm::vec3 p = glm::vec3(world * glm::vec4(v.pos[0], v.pos[1], v.pos[2], 1.f));
        glm::vec3 n = normalMat * glm::vec3(v.normal[0], v.normal[1], v.normal[2]);
        const float len = glm::length(n);
        if (len > 0.f) n /= len;
        for (int k = 0; k < 3; ++k) {
            o.pos[k] = p[k];
            o.normal[k] = n[k];
        }
        batchVerts.push_back(o);
    }
    // Drawn with no mirroring: a mirrored part's triangles turn round to keep their faces outward.
    const bool mirrored = glm::determinant(glm::mat3(world)) < 0.f;
    for (size_t t = 0; t + 2 < mesh.smallIndices.size(); t += 3) {
        batchIndices.push_back(base + mesh.smallIndices[t]);
        batchIndices.push_back(base + mesh.smallIndices[t + (mirrored ? 2 : 1)]);
        batchIndices.push_back(base + mesh.smallIndices[t + (mirrored ? 1 : 2)]);
    }
}

void GlRenderer::Impl::drawShadowCasters(const std::vector<const MeshDraw*>& casters) {
    const Frustum box(shadowViewProj);
    // Small casters all go in one draw, moved to world space here.
    batchVerts.clear();
    batchIndices.clear();
    bool smallCasters = false;
    for (const MeshDraw* d : casters) {
        const GlMesh* mesh = meshes.find(d->mesh.id);
        if (mesh->small.empty() || !options.batchSmallMeshes) continue;
        appendSmall(*mesh, d->world);
        smallCasters = true;
    }
    if (smallCasters) {
        streamMesh(shadowBatchMesh, batchVerts, batchIndices);
        glUniformMatrix4fv(shadowDepthModel, 1, GL_FALSE, glm::value_ptr(glm::mat4(1.f)));
        glDrawElements(GL_TRIANGLES, shadowBatchMesh.indexCount, GL_UNSIGNED_INT, nullptr);
        ++stats->drawCalls;
    }
    for (const MeshDraw* d : casters) {
        const GlMesh* mesh = meshes.find(d->mesh.id);
        if (!mesh->small.empty() && options.batchSmallMeshes) continue;
        glUniformMatrix4fv(shadowDepthModel, 1, GL_FALSE, glm::value_ptr(d->world));
        glBindVertexArray(mesh->vao);
        if (mesh->cells.empty()) {
            glDrawElements(GL_TRIANGLES, mesh->indexCount, GL_UNSIGNED_INT, nullptr);
            ++stats->drawCalls;
            continue;
        }
        // A merged map or a ground: from its first cell in the sun's box to its last, in one call;
        // the cells between cost the driver less than the calls to skip them would.
        uint32_t first = UINT32_MAX, end = 0;
        for (const GlMeshCell& c : mesh->cells)
            if (box.intersects(c.bounds.transformed(d->world))) {
                first = std::min(first, c.firstIndex);
                end = std::max(end, c.firstIndex + c.indexCount);
            }
        if (first >= end) continue;
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(end - first), GL_UNSIGNED_INT,
                       reinterpret_cast<void*>(static_cast<uintptr_t>(first) * sizeof(uint32_t)));
        ++stats->drawCalls;
    }
}

namespace {

// A 16-bit depth texture of size x size behind a framebuffer with no colour; false (nothing kept)
// where this GPU cannot draw to it. `sampled` makes it the map the lit pass compares against;
// otherwise it is only copied from.
bool makeDepthTarget(int size, bool sampled, GLuint& depth, GLuint& fbo) {
    glGenTextures(1, &depth);
    glBindTexture(GL_TEXTURE_2D, depth);
    // 16 bits resolve the map's depth range to millimetres, far finer than the bias, and halve
    // what a software renderer keeps in memory for it.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT16, size, size, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_SHORT, nullptr);
    const GLint filter = sampled ? GL_LINEAR : GL_NEAREST;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    if (sampled) {
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    }
    glGenFramebuffers(1, &fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, depth, 0);
    const GLenum none = GL_NONE;
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE) return true;
    glDeleteFramebuffers(1, &fbo);
    glDeleteTextures(1, &depth);
    fbo = depth = 0;
    return false;
}

}  // namespace

void GlRenderer::Impl::ensureStillShadow(int size) {
    if (shadow.stillFbo || shadow.stillFailed) return;
    // Without it the map is drawn whole at each redraw, as it always could be.
    shadow.stillFailed = !makeDepthTarget(size, false, shadow.stillDepth, shadow.stillFbo);
}

void GlRenderer::Impl::destroyShadow() {
    if (shadow.fbo) glDeleteFramebuffers(1, &shadow.fbo);
    if (shadow.depth) glDeleteTextures(1, &shadow.depth);
    if (shadow.stillFbo) glDeleteFramebuffers(1, &shadow.stillFbo);
    if (shadow.stillDepth) glDeleteTextures(1, &shadow.stillDepth);
    const bool stillFailed = shadow.stillFailed;
    shadow = GlShadow{};
    shadow.stillFailed = stillFailed;
}

void GlRenderer::Impl::drawShadowMap(const RenderView& view) {
    const int size = std::clamp(options.settings.shadowMapSize, 256, 4096);
    if (shadow.size != size) {
        destroyShadow();
        if (!makeDepthTarget(size, true, shadow.depth, shadow.fbo)) {
            logWarning("render: no shadow map target on this GPU; sun shadows are off");
            destroyShadow();
            options.settings.shadows = false;
            return;
        }
        shadow.size = size;
    }

    // A sphere round the camera, seen from the sun: turning the head leaves it where it is, and its
    // centre moves in whole metres, so most frames can keep the last map (see below).
    const Camera& cam = view.camera;
    const float reach = std::min(kShadowDistance, cam.farPlane);
    const glm::vec3 center = glm::floor(cam.position) + glm::vec3(0.5f);
    const float radius = reach + 1.f;
    const Environment& env = view.environment;
    const float len = glm::length(env.sun.direction);
    const glm::vec3 toSun = len > 1e-6f ? -env.sun.direction / len : glm::vec3(0.f, 1.f, 0.f);
    // Moving things (soldiers, the boss) are redrawn into it a few times a second; a still camera
    // and sun otherwise reuse the map, which is most of its cost on a software renderer.
    ++shadow.framesSinceDraw;
    if (shadow.valid && center == shadow.center && toSun == shadow.toSun && radius == shadow.radius &&
        shadow.framesSinceDraw < kShadowRefreshFrames) {
        shadow.ready = true;
        return;
    }
    shadow.center = center;
    shadow.toSun = toSun;
    shadow.radius = radius;
    shadow.framesSinceDraw = 0;
    const glm::vec3 up = std::abs(toSun.y) > 0.99f ? glm::vec3(1.f, 0.f, 0.f) : glm::vec3(0.f, 1.f, 0.f);
    const float back = radius + 60.f;  // casters up to 60 m beyond the sphere still throw shadows into it
    glm::mat4 lightView = glm::lookAt(center + toSun * back, center, up);
    // Whole-texel steps keep shadow edges still when the centre moves.
    const float texel = 2.f * radius / static_cast<float>(size);
    const glm::vec4 c = lightView * glm::vec4(center, 1.f);
    lightView = glm::translate(glm::mat4(1.f), glm::vec3(std::round(c.x / texel) * texel - c.x,
                                                         std::round(c.y / texel) * texel - c.y, 0.f)) *
                lightView;
    const glm::mat4 lightProj = glm::ortho(-radius, radius, -radius, radius, 0.f, back + radius);
    const glm::mat4 lightViewProj = lightProj * lightView;
    const glm::mat4 toTexture = glm::translate(glm::mat4(1.f), glm::vec3(0.5f)) *
                                glm::scale(glm::mat4(1.f), glm::vec3(0.5f));
    shadow.matrix = toTexture * lightViewProj;
    shadowViewProj = lightViewProj;
    shadow.texelWorld = texel;

    glViewport(0, 0, size, size);
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_BLEND);
    // Low-poly parts are often open shells, so both faces cast; the offset keeps lit faces clean.
    glDisable(GL_CULL_FACE);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(1.5f, 3.f);
    shadowDepth.use();
    glUniformMatrix4fv(shadowDepthViewProj, 1, GL_FALSE, glm::value_ptr(lightViewProj));
    const Frustum box(lightViewProj);
    std::vector<const MeshDraw*>& casters = shadowScratch.casters;
    std::vector<GlCasterKey>& keys = shadowScratch.keys;
    casters.clear();
    keys.clear();
    for (const MeshDraw& d : view.draws->meshes) {
        if (!castsShadow(d) || !layerVisible(d.layerMask, cam.cullingMask)) continue;
        const GlMesh* mesh = meshes.find(d.mesh.id);
        if (!mesh || !box.intersects(mesh->bounds.transformed(d.world))) continue;
        casters.push_back(&d);
        keys.push_back({d.mesh.id, mesh->version, d.world});
    }
    auto byMesh = [](const GlCasterKey& a, const GlCasterKey& b) { return a.mesh < b.mesh; };
    auto holds = [&](const std::vector<GlCasterKey>& set, const GlCasterKey& k) {
        auto [lo, hi] = std::equal_range(set.begin(), set.end(), k, byMesh);
        return std::find(lo, hi, k) != hi;
    };
    stats->shadowCasters += static_cast<int>(casters.size());
    ensureStillShadow(size);
    if (!shadow.stillFbo) {
        glBindFramebuffer(GL_FRAMEBUFFER, shadow.fbo);
        glClear(GL_DEPTH_BUFFER_BIT);
        drawShadowCasters(casters);
    } else {
        // The map of what stood still holds while its place does and all of it is still there,
        // unmoved: a moved, changed or hidden caster would leave its old shadow behind.
        std::vector<GlCasterKey>& sorted = shadowScratch.sorted;
        sorted = keys;
        std::sort(sorted.begin(), sorted.end(), byMesh);
        const bool samePlace = shadow.stillCenter == center && shadow.stillToSun == toSun &&
                               shadow.stillRadius == radius && shadow.cullingMask == cam.cullingMask;
        bool keep = shadow.stillValid && samePlace;
        for (size_t i = 0; keep && i < shadow.still.size(); ++i) keep = holds(sorted, shadow.still[i]);
        if (!keep) {
            // Still: what the last redraw saw in the same place. The first draws everything as still.
            shadow.still.clear();
            std::vector<const MeshDraw*>& standing = shadowScratch.pick;
            standing.clear();
            for (size_t i = 0; i < casters.size(); ++i)
                if (!shadow.stillValid || holds(shadow.casters, keys[i])) {
                    shadow.still.push_back(keys[i]);
                    standing.push_back(casters[i]);
                }
            std::sort(shadow.still.begin(), shadow.still.end(), byMesh);
            glBindFramebuffer(GL_FRAMEBUFFER, shadow.stillFbo);
            glClear(GL_DEPTH_BUFFER_BIT);
            drawShadowCasters(standing);
            shadow.stillValid = true;
            shadow.stillCenter = center;
            shadow.stillToSun = toSun;
            shadow.stillRadius = radius;
            shadow.cullingMask = cam.cullingMask;
        }
        // Depth to depth of one format and size: a plain copy, no shader, on a software driver too.
        glBindFramebuffer(GL_READ_FRAMEBUFFER, shadow.stillFbo);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, shadow.fbo);
        glBlitFramebuffer(0, 0, size, size, 0, 0, size, size, GL_DEPTH_BUFFER_BIT, GL_NEAREST);
        glBindFramebuffer(GL_FRAMEBUFFER, shadow.fbo);
        std::vector<const MeshDraw*>& moving = shadowScratch.pick;
        moving.clear();
        for (size_t i = 0; i < casters.size(); ++i)
            if (!holds(shadow.still, keys[i])) moving.push_back(casters[i]);
        drawShadowCasters(moving);
        shadow.casters = sorted;
    }
    glDisable(GL_POLYGON_OFFSET_FILL);
    shadow.ready = true;
    shadow.valid = true;
}

}  // namespace sp
