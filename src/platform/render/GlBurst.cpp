// The burst effect of a visible explosion. Written for the GLSL ES 3.00 subset like the other
// shaders: float literals, no texture lookups, a sin-free hash so mediump-poor GPUs agree.
#include "platform/render/GlRenderer_internal.h"

#include "platform/engine/Log.h"

#include <glm/gtc/type_ptr.hpp>

namespace sp {
namespace {

// Draws an explosion's burst as a ball that noise bulges and then burns away, steered by three
// material values. _Range swells the ball and shifts the noise, _ChannelFactor blends the noise
// layers, and _ClipRange falling from 1 to 0 eats the shape. The vertex stage passes a noise
// position and a rim factor to the fragment stage, which picks colour and coverage. drawBurst
// builds the program on first use through ensureBurst; it sets depth testing, culling and winding
// but leaves blending as the caller set it.
const char* const kBurstVertex = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
uniform mat4 uViewProj;
uniform mat4 uModel;
uniform vec4 uRange;
out vec3 vLocal;
out float vRim;
float hash(vec3 p) {
    p = fract(p * 0.1031);
    p += dot(p, p.yzx + 33.33);
    return fract((p.x + p.y) * p.z);
}
float noise(vec3 p) {
    vec3 i = floor(p);
    vec3 f = fract(p);
    f = f * f * (3.0 - 2.0 * f);
    return mix(mix(mix(hash(i), hash(i + vec3(1.0, 0.0, 0.0)), f.x),
                   mix(hash(i + vec3(0.0, 1.0, 0.0)), hash(i + vec3(1.0, 1.0, 0.0)), f.x), f.y),
               mix(mix(hash(i + vec3(0.0, 0.0, 1.0)), hash(i + vec3(1.0, 0.0, 1.0)), f.x),
                   mix(hash(i + vec3(0.0, 1.0, 1.0)), hash(i + vec3(1.0, 1.0, 1.0)), f.x), f.y), f.z);
}
void main() {
    // Only the directions of the mesh count, so its size can stand for the largest the burst gets
    // (its bounds are what the view culls by). The ball swells with the range and bulges with noise.
    vec3 unit = normalize(aPos + vec3(0.0, 0.00001, 0.0));
    float grow = 0.3 + max(uRange.x, 0.0);
    float bulge = 0.75 + 0.5 * noise(unit * 2.7 + vec3(uRange.x * 1.3));
    vec3 local = unit * grow * bulge;
    vLocal = unit * 2.2 + vec3(0.0, -uRange.x * 0.8, 0.0);
    vRim = clamp(dot(normalize(aNormal), unit), 0.0, 1.0);
    gl_Position = uViewProj * (uModel * vec4(local, 1.0));
}
)";

// Each stage is compiled on its own, so hash and noise are repeated here. With uClipRange 0.4 the
// cut is 0.6 and noise below that is discarded; at v = 0.8 and full rim, heat is 0.5 * 0.73 =
// 0.365, a red just turning orange. Below a life of 0.4 the whole burst also fades. The colour is
// multiplied by alpha, so it needs premultiplied blending.
const char* const kBurstFragment = R"(
in vec3 vLocal;
in float vRim;
uniform vec4 uChannelFactor;
uniform float uClipRange;
out vec4 fragColor;
float hash(vec3 p) {
    p = fract(p * 0.1031);
    p += dot(p, p.yzx + 33.33);
    return fract((p.x + p.y) * p.z);
}
float noise(vec3 p) {
    vec3 i = floor(p);
    vec3 f = fract(p);
    f = f * f * (3.0 - 2.0 * f);
    return mix(mix(mix(hash(i), hash(i + vec3(1.0, 0.0, 0.0)), f.x),
                   mix(hash(i + vec3(0.0, 1.0, 0.0)), hash(i + vec3(1.0, 1.0, 0.0)), f.x), f.y),
               mix(mix(hash(i + vec3(0.0, 0.0, 1.0)), hash(i + vec3(1.0, 0.0, 1.0)), f.x),
                   mix(hash(i + vec3(0.0, 1.0, 1.0)), hash(i + vec3(1.0, 1.0, 1.0)), f.x), f.y), f.z);
}
void main() {
    // Three noise layers, one per channel; the cycling factors blend them, so the fire churns.
    vec3 layers = vec3(noise(vLocal), noise(vLocal * 2.1 + 7.0), noise(vLocal * 4.3 + 13.0));
    float v = clamp(dot(layers, uChannelFactor.xyz), 0.0, 1.0);
    float life = clamp(uClipRange, 0.0, 1.0);
    // The burst burns away from its thin parts first as the clip value falls.
    float cut = 1.0 - life;
    if (v < cut) discard;
    float heat = clamp((v - cut) / max(life, 0.001), 0.0, 1.0) * (0.55 + 0.45 * life) * (0.6 + 0.4 * vRim);
    vec3 smoke = vec3(0.16, 0.14, 0.13);
    vec3 c = mix(smoke, vec3(0.75, 0.16, 0.04), smoothstep(0.05, 0.35, heat));
    c = mix(c, vec3(1.0, 0.55, 0.12), smoothstep(0.3, 0.65, heat));
    c = mix(c, vec3(1.0, 0.93, 0.68), smoothstep(0.65, 0.95, heat));
    float a = smoothstep(cut, cut + 0.08, v) * clamp(life * 2.5, 0.0, 1.0);
    fragColor = vec4(c * a, a);
}
)";

}  // namespace

// The program id doubles as the success flag. burstTried makes a failure final, so a broken shader
// is compiled and logged once rather than at every draw.
bool GlRenderer::Impl::ensureBurst() {
    if (burst.id()) return true;
    if (burstTried) return false;
    burstTried = true;
    if (!burst.build("burst", kBurstVertex, kBurstFragment, gles)) {
        logError("render: the burst shader did not build; explosions show without their burst");
        return false;
    }
    // These are positional: their order must match the field order of burstU.
    burstU = {burst.uniform("uViewProj"), burst.uniform("uModel"), burst.uniform("uChannelFactor"),
              burst.uniform("uRange"), burst.uniform("uClipRange")};
    return true;
}

void GlRenderer::Impl::drawBurst(const MeshDraw& d, const GlMesh& mesh, const glm::mat4& viewProj) {
    if (!ensureBurst()) return;
    // The material is dereferenced unchecked, so the caller must pass a draw that has one.
    const Material& m = *d.material;
    burst.use();
    glUniformMatrix4fv(burstU.viewProj, 1, GL_FALSE, glm::value_ptr(viewProj));
    glUniformMatrix4fv(burstU.model, 1, GL_FALSE, glm::value_ptr(d.world));
    // Without the property the three noise layers are averaged. The shader reads only xyz.
    const glm::vec4 channels = m.getVector("_ChannelFactor", glm::vec4(1.f / 3.f, 1.f / 3.f, 1.f / 3.f, 0.f));
    glUniform4fv(burstU.channelFactor, 1, glm::value_ptr(channels));
    const glm::vec4 range = m.getVector("_Range");
    glUniform4fv(burstU.range, 1, glm::value_ptr(range));
    // The default of 1 gives a cut of 0, so nothing is discarded and the burst shows whole.
    glUniform1f(burstU.clipRange, m.getFloat("_ClipRange", 1.f));
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_CULL_FACE);
    // Front faces are clockwise. A mirroring transform, such as a scale of (-1, 1, 1) with
    // determinant -1, reverses the winding on screen, so the test is swapped or culling would
    // remove the outside of the ball.
    glFrontFace(glm::determinant(glm::mat3(d.world)) < 0.f ? GL_CCW : GL_CW);
    glBindVertexArray(mesh.vao);
    // The whole index buffer goes in one call; the mesh's cells are not used here.
    glDrawElements(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_INT, nullptr);
    ++stats->drawCalls;
    ++stats->meshesDrawn;
    stats->triangles += mesh.indexCount / 3;
}

}  // namespace sp
