// Written for the GLSL ES 3.00 subset: float literals everywhere, texture(), explicit outputs.
#include "platform/render/GlShaders_internal.h"

#include <string>

namespace sp::shaders {

// Holds the GLSL bodies of the renderer's programs and builds the switches that tailor the lit
// one. A vertex body hands its varyings to a fragment body by name, so both sides of a pair must
// change together, and attribute locations must match the vertex layouts set up on the C++ side.
// No body has a #version line, so the build has to put one in front, followed by the defines that
// the lit and post bodies test. Fragment bodies that output transparency write premultiplied
// colour. The sky and post vertex bodies read no attributes and make one oversized triangle from
// gl_VertexID.
const char* const kLitVertex = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec2 aUv;
uniform mat4 uViewProj;
uniform mat4 uModel;
uniform mat3 uNormalMat;
uniform mat4 uShadowMatrix;
uniform float uShadowTexel;
uniform vec3 uToSun;
uniform vec3 uAmbientSky;
uniform vec3 uAmbientGround;
out vec3 vWorldPos;
out vec3 vNormal;
out vec4 vColor;
out vec2 vUv;
out vec3 vShadowPos;
out vec3 vAmbient;
out float vFacing;
void main() {
    vec4 world = uModel * vec4(aPos, 1.0);
    vWorldPos = world.xyz;
    vec3 n = normalize(uNormalMat * aNormal);
    vNormal = n;
    // The sky-to-ground ambient and the sun's angle are per vertex: the faces are flat or gently
    // curved, so it looks the same and spares a software renderer most of the per-pixel work.
    vAmbient = mix(uAmbientGround, uAmbientSky, n.y * 0.5 + 0.5);
    vFacing = dot(n, uToSun);
    // Pushed out along the normal so a surface does not shadow itself.
    vShadowPos = (uShadowMatrix * vec4(world.xyz + n * (uShadowTexel * 1.5), 1.0)).xyz;
    vColor = aColor;
    vUv = aUv;
    gl_Position = uViewProj * world;
}
)";

// Lighting is in gamma space, as the content colours were picked that way. Output is premultiplied.
// Built in variants: the LIT_* switches are defined in front of this body (see litVariantDefines).
// A software renderer runs both sides of every branch, uniform or not, so each variant leaves out
// what its meshes do not use instead of testing for it per pixel.
const char* const kLitFragment = R"(
in vec3 vWorldPos;
in vec3 vNormal;
in vec4 vColor;
in vec2 vUv;
in vec3 vShadowPos;
in vec3 vAmbient;
in float vFacing;
uniform vec4 uColor;
uniform vec3 uEmissive;
uniform sampler2D uTexture;
uniform vec3 uCameraPos;
uniform vec3 uSunColor;
uniform vec3 uAmbientSky;
uniform vec3 uAmbientGround;
uniform int uLightCount;
uniform vec4 uLightPosRange[16];
uniform vec3 uLightColor[16];
uniform vec3 uFogColor;
uniform vec3 uFogParams;
uniform mediump sampler2DShadow uShadowMap;
out vec4 fragColor;

#if LIT_SHADOW
// 1 in full sun, 0 in shadow. One hardware-compared tap, filtered over 2x2 texels, softens the
// edge; the shadow fades out towards the border of the map instead of ending in a line.
float sunVisibility() {
    vec2 edge = min(vShadowPos.xy, 1.0 - vShadowPos.xy);
    float fade = clamp(min(edge.x, edge.y) * 12.0, 0.0, 1.0);
    if (fade <= 0.0 || vShadowPos.z >= 1.0) return 1.0;
    return mix(1.0, texture(uShadowMap, vec3(vShadowPos.xy, vShadowPos.z - 0.0015)), fade);
}
#endif

#if LIT_FOG != 0
float fogAmount(float dist) {
#if LIT_FOG == 1
    return clamp((dist - uFogParams.x) / max(uFogParams.y - uFogParams.x, 0.001), 0.0, 1.0);
#elif LIT_FOG == 2
    return 1.0 - exp(-uFogParams.z * dist);
#else
    float d = uFogParams.z * dist;
    return 1.0 - exp(-d * d);
#endif
}
#endif

void main() {
    vec4 base = uColor * vColor;
#if LIT_TEXTURE
    vec4 t = texture(uTexture, vUv);
    base *= vec4(t.rgb / max(t.a, 0.0001), t.a);
#endif
    vec3 color = base.rgb;
#if !LIT_UNLIT
    // A back face (double-sided materials) is lit as if its normal were flipped.
    vec3 light = gl_FrontFacing ? vAmbient : uAmbientGround + uAmbientSky - vAmbient;
    float facing = gl_FrontFacing ? vFacing : -vFacing;
#if LIT_SHADOW
    if (facing > 0.0) light += uSunColor * (facing * sunVisibility());
#else
    light += uSunColor * max(facing, 0.0);
#endif
#if LIT_LIGHTS
    vec3 n = normalize(vNormal);
    if (!gl_FrontFacing) n = -n;
    // A fixed count unrolls with constant indices, which a software renderer runs far faster.
#if LIT_LIGHT_COUNT > 0
    for (int i = 0; i < LIT_LIGHT_COUNT; ++i) {
#else
    for (int i = 0; i < uLightCount; ++i) {
#endif
        // In squared distances (w holds 1 / reach^2): one inverse root a lamp in place of a root and four divides.
        vec3 d = uLightPosRange[i].xyz - vWorldPos;
        float d2 = dot(d, d);
        float x2 = d2 * uLightPosRange[i].w;
        float edge = clamp(1.0 - x2 * x2, 0.0, 1.0);
        float att = edge * edge / (1.0 + 25.0 * x2);
        light += uLightColor[i] * (att * max(dot(n, d), 0.0) * inversesqrt(max(d2, 1e-8)));
    }
#endif
    color *= light;
#endif
    color += uEmissive;
#if LIT_FOG != 0
    color = mix(color, uFogColor, fogAmount(distance(vWorldPos, uCameraPos)));
#endif
    fragColor = vec4(color * base.a, base.a);
}
)";

// Turns the variant's bits into the #define lines that kLitFragment tests. Every switch is written
// even when it is 0, because GLSL does not take an undefined name in #if as zero. The text must
// come after #version and before the body. For example, kLitTexture plus twice kLitFogUnit gives
// LIT_TEXTURE 1, LIT_FOG 2 and 0 for the rest.
std::string litVariantDefines(int variant) {
    std::string s;
    s += "#define LIT_LIGHTS " + std::to_string((variant & kLitLights) ? 1 : 0) + "\n";
    // Texels come premultiplied, so the body divides by alpha before lighting and multiplies by it
    // again at the end: a texel of 0.25 at alpha 0.5 is lit as 0.5.
    s += "#define LIT_TEXTURE " + std::to_string((variant & kLitTexture) ? 1 : 0) + "\n";
    // At 1 this removes the whole lighting block, so the shadow and light switches no longer
    // change the picture; emissive colour and fog still apply.
    s += "#define LIT_UNLIT " + std::to_string((variant & kLitUnlit) ? 1 : 0) + "\n";
    // At 0 the sun still lights the surface, just without the shadow map lookup.
    s += "#define LIT_SHADOW " + std::to_string((variant & kLitShadow) ? 1 : 0) + "\n";
    // The division moves the masked field down to a plain number: 0 leaves fog out, 1 is linear
    // between two distances, 2 exponential, and any other value squared exponential.
    s += "#define LIT_FOG " + std::to_string((variant & kLitFogMask) / kLitFogUnit) + "\n";
    // A count of 0 makes the loop run to uLightCount instead. A fixed count ignores that uniform,
    // so that many array entries must be filled, with nonzero ranges since the distance is divided
    // by them, and it may not pass the array size of 16.
    s += "#define LIT_LIGHT_COUNT " + std::to_string((variant & kLitLightCountMask) / kLitLightCountUnit) + "\n";
    return s;
}

// Drawn after the opaque meshes at the far plane, so only the pixels they left open are shaded.
const char* const kSkyVertex = R"(
uniform mat4 uInvViewProj;
out vec3 vDir;
void main() {
    vec2 ndc = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);
    // The view ray is affine across the screen, so it can be made per vertex and interpolated.
    vec4 nearP = uInvViewProj * vec4(ndc, -1.0, 1.0);
    vec4 farP = uInvViewProj * vec4(ndc, 1.0, 1.0);
    vDir = farP.xyz / farP.w - nearP.xyz / nearP.w;
    gl_Position = vec4(ndc, 1.0, 1.0);
}
)";

// Blends from the horizon colour by the height of the view ray. The interpolated ray is not unit
// length, hence the normalize, and pow needs abs because a negative base is undefined. Exponents
// below 1 make the colour change fastest near the horizon: a height of 0.1 is already about 28%
// zenith, and -0.1 about 45% ground.
const char* const kSkyFragment = R"(
in vec3 vDir;
uniform vec3 uZenith;
uniform vec3 uHorizon;
uniform vec3 uGround;
out vec4 fragColor;
void main() {
    float y = normalize(vDir).y;
    bool up = y >= 0.0;
    float t = pow(abs(y), up ? 0.55 : 0.35);
    fragColor = vec4(mix(uHorizon, up ? uZenith : uGround, t), 1.0);
}
)";

// The corner runs from -0.5 to 0.5, so aPosSize.w is the full edge length in world units. Rotation
// is in radians: at a quarter turn the corner (0.5, 0.5) lands at (0.5, -0.5). The texture
// coordinates come from the unturned corner, so the picture turns with the quad, and v is flipped
// to put the picture's first row at the top.
const char* const kBillboardVertex = R"(
layout(location = 0) in vec2 aCorner;
layout(location = 1) in vec4 aPosSize;
layout(location = 2) in vec4 aColor;
layout(location = 3) in float aRotation;
uniform mat4 uViewProj;
uniform vec3 uCamRight;
uniform vec3 uCamUp;
uniform vec3 uCameraPos;
out vec2 vUv;
out vec4 vColor;
out float vDist;
void main() {
    float c = cos(aRotation);
    float s = sin(aRotation);
    // Clockwise on screen for a positive angle.
    vec2 r = vec2(aCorner.x * c + aCorner.y * s, -aCorner.x * s + aCorner.y * c);
    vec3 world = aPosSize.xyz + (uCamRight * r.x + uCamUp * r.y) * aPosSize.w;
    vUv = vec2(aCorner.x + 0.5, 0.5 - aCorner.y);
    vColor = aColor;
    vDist = distance(world, uCameraPos);
    gl_Position = uViewProj * vec4(world, 1.0);
}
)";

// Positions are already in world space, so there is no model matrix. The outputs must stay the
// same as those of kBillboardVertex, since both link with kSpriteFragment, which uses vDist for
// fog.
const char* const kSpriteVertex = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProj;
uniform vec3 uCameraPos;
out vec2 vUv;
out vec4 vColor;
out float vDist;
void main() {
    vUv = aUv;
    vColor = aColor;
    vDist = distance(aPos, uCameraPos);
    gl_Position = uViewProj * vec4(aPos, 1.0);
}
)";

// Billboards and 3D text. Textures are premultiplied; additive output keeps alpha at zero so the
// same premultiplied blend adds light.
const char* const kSpriteFragment = R"(
in vec2 vUv;
in vec4 vColor;
in float vDist;
uniform sampler2D uTexture;
uniform int uAdditive;
uniform int uFogMode;
uniform vec3 uFogColor;
uniform vec3 uFogParams;
out vec4 fragColor;
float fogAmount(float dist) {
    if (uFogMode == 1) return clamp((dist - uFogParams.x) / max(uFogParams.y - uFogParams.x, 0.001), 0.0, 1.0);
    if (uFogMode == 2) return 1.0 - exp(-uFogParams.z * dist);
    if (uFogMode == 3) { float d = uFogParams.z * dist; return 1.0 - exp(-d * d); }
    return 0.0;
}
void main() {
    vec4 c = texture(uTexture, vUv) * vec4(vColor.rgb * vColor.a, vColor.a);
    float f = fogAmount(vDist);
    if (uAdditive != 0) fragColor = vec4(c.rgb * (1.0 - f), 0.0);
    else fragColor = vec4(mix(c.rgb, uFogColor * c.a, f), c.a);
}
)";

// Maps canvas units, with the origin at the top left and y down, to clip space. On an 800 by 600
// canvas (0, 0) becomes (-1, 1) and (800, 600) becomes (1, -1). uCanvasSize must not be zero on
// either axis. Depth is constant, so it cannot order overlapping shapes.
const char* const kCanvasVertex = R"(
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 uCanvasSize;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    vec2 ndc = aPos / uCanvasSize * 2.0 - 1.0;
    gl_Position = vec4(ndc.x, -ndc.y, 0.0, 1.0);
}
)";

// The texture is premultiplied but the vertex colour is not, so its rgb is multiplied by its own
// alpha first. White at alpha 0.5 over a texel of 0.8 in each channel gives 0.4 in each. Opaque
// white passes the texel through unchanged, which the present relies on.
const char* const kCanvasFragment = R"(
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() {
    fragColor = texture(uTexture, vUv) * vec4(vColor.rgb * vColor.a, vColor.a);
}
)";

// Full-screen passes: a copy, or (POST_BLUR) one direction of a 9-tap Gaussian done in 5 bilinear
// taps. Two programs rather than a uniform switch: a software renderer would run the taps for every
// copy, the present of each frame among them.
const char* const kPostVertex = R"(
uniform vec4 uUvRect;
out vec2 vUv;
void main() {
    vec2 ndc = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);
    vUv = uUvRect.xy + (ndc * 0.5 + 0.5) * uUvRect.zw;
    gl_Position = vec4(ndc, 0.0, 1.0);
}
)";

// The weights add up to 1 (0.227 + 2 * 0.316 + 2 * 0.070), so flat areas keep their brightness.
// The fractional offsets fall between two texels so that one fetch blends both, which needs linear
// filtering and a uStep of one texel along one axis. uClamp holds the lowest and highest
// coordinates allowed, keeping taps from pulling in texels outside that rectangle. POST_BLUR must
// be defined as 0 for the copy.
const char* const kPostFragment = R"(
in vec2 vUv;
uniform sampler2D uTexture;
uniform vec2 uStep;
uniform vec4 uClamp;
out vec4 fragColor;
vec4 tap(vec2 uv) { return texture(uTexture, clamp(uv, uClamp.xy, uClamp.zw)); }
void main() {
#if POST_BLUR
    vec4 c = tap(vUv) * 0.2270270270;
    c += (tap(vUv + uStep * 1.3846153846) + tap(vUv - uStep * 1.3846153846)) * 0.3162162162;
    c += (tap(vUv + uStep * 3.2307692308) + tap(vUv - uStep * 3.2307692308)) * 0.0702702703;
    fragColor = c;
#else
    fragColor = tap(vUv);
#endif
}
)";

// Reads only the position, at the same location as in kLitVertex, so a mesh's vertex array serves
// both. uViewProj has to agree with the uShadowMatrix used there, or lookups land on the wrong
// texels.
const char* const kShadowVertex = R"(
layout(location = 0) in vec3 aPos;
uniform mat4 uViewProj;
uniform mat4 uModel;
void main() {
    gl_Position = uViewProj * (uModel * vec4(aPos, 1.0));
}
)";

// The colour is a constant because lookups compare depth, which the rasteriser writes by itself.
// Nothing is discarded or sampled here, so a see-through texture still casts the shadow of its
// whole mesh.
const char* const kShadowFragment = R"(
out vec4 fragColor;
void main() {
    fragColor = vec4(1.0);
}
)";

}  // namespace sp::shaders
