// GlRenderer's insides, split over GlRenderer.cpp (resources, frame), GlTargets.cpp (render
// targets, blur), GlScene.cpp (sky, meshes), GlSprites.cpp (billboards, 3D text), GlCanvas.cpp.
#pragma once

#include "platform/render/GlProgram_internal.h"
#include "platform/render/GlRenderer.h"
#include "platform/render/GlShaders_internal.h"
#include "platform/render/MipChain.h"
#include "platform/render/Resources_internal.h"
#include "platform/render/Window.h"

#include "platform/render/GlApi_internal.h"

#include <optional>
#include <unordered_map>
#include <vector>

namespace sp {

/// A run of a large mesh's index buffer whose triangles lie in one patch of the ground plan.
struct GlMeshCell {
    uint32_t firstIndex = 0, indexCount = 0;
    Bounds bounds;  ///< of its triangles, in mesh space
};

/// Interleaved mesh vertex as uploaded.
struct GlVertex {
    float pos[3];
    float normal[3];
    uint8_t color[4];
    float uv[2];
};

struct GlMesh {
    GLuint vao = 0, vbo = 0, ibo = 0;
    GLsizei indexCount = 0;
    Bounds bounds;
    /// Large meshes (grounds) only: culled and lit cell by cell, so a lamp's light loop runs where it reaches.
    std::vector<GlMeshCell> cells;
    /// Small meshes only (parts of soldiers, props): their vertices, so the frame can put several of
    /// them that look alike into one draw.
    std::vector<GlVertex> small;
    std::vector<uint32_t> smallIndices;
    uint32_t version = 0;  ///< counts uploads, so a changed mesh under the same handle is told apart
};

/// One shadow caster as the sun's map saw it: the same mesh, contents and place cast the same depth.
struct GlCasterKey {
    uint32_t mesh = 0, version = 0;
    glm::mat4 world{1.f};
    bool operator==(const GlCasterKey&) const = default;
};

struct GlTexture {
    GLuint id = 0;
    int width = 0, height = 0;
    TextureOptions options;
};

struct GlFontPage {
    GLuint id = 0;
    uint32_t version = 0;
    uint64_t lastUsedFrame = 0;
};

/// The frame's own framebuffers: views draw into `draw` (multisampled when asked), which
/// resolves into `scene`; the canvas goes on `scene`, which is then shown and read back.
struct GlTargets {
    glm::ivec2 size{0};
    int samples = 0;
    GLuint sceneFbo = 0, sceneColor = 0, sceneDepth = 0;
    GLuint msFbo = 0, msColor = 0, msDepth = 0;
    GLuint halfFbo[2] = {0, 0}, halfTex[2] = {0, 0};
    glm::ivec2 halfSize{0};
    GLuint drawFbo() const { return msFbo ? msFbo : sceneFbo; }
};

/// The 3D views' own target when they are drawn at a fraction of the window (render scale).
struct GlScaledTarget {
    GLuint fbo = 0, color = 0, depth = 0;
    glm::ivec2 size{0};
};


struct GlSpriteVertex {
    float pos[3];
    float uv[2];
    uint8_t color[4];
};

struct GlBillboardInstance {
    float posSize[4];
    uint8_t color[4];
    float rotation;  // radians
};

struct LitUniforms {
    GLint viewProj, model, normalMat, color, emissive, texture, cameraPos;
    GLint toSun, sunColor, ambientSky, ambientGround, lightCount, lightPosRange, lightColor;
    GLint fogColor, fogParams;
    GLint shadowMatrix, shadowMap, shadowTexel;
};

/// One variant of the lit program, linked the first time a mesh needs it.
struct GlLitVariant {
    GlProgram program;
    LitUniforms u{};
    bool tried = false;
    unsigned frame = 0;      ///< the setLitFrame serial its per-view uniforms were set for
    uint32_t lightMask = 0;  ///< which of the view's lights it holds now
};

/// What setLitFrame gives every variant that draws in the view.
struct GlLitFrame {
    glm::mat4 viewProj{1.f}, shadowMatrix{1.f};
    glm::vec3 cameraPos{0.f}, toSun{0.f, 1.f, 0.f}, sunColor{0.f}, ambientSky{0.f}, ambientGround{0.f};
    glm::vec3 fogColor{0.f}, fogParams{0.f};
    float shadowTexel = 0.f;
    int fogMode = 0;
    bool shadowOn = false;
    unsigned serial = 0;
};

/// The sun's shadow map: one depth texture, drawn once a frame for the first lit view and shared by
/// the views after it (the first-person gun is shaded by the world it stands in).
struct GlShadow {
    GLuint fbo = 0, depth = 0;
    int size = 0;
    bool ready = false;      ///< usable this frame
    bool valid = false;      ///< holds a drawn map
    glm::mat4 matrix{1.f};   ///< world to shadow-map texture space (xy uv, z depth)
    float texelWorld = 0.f;  ///< one texel's width in metres
    // What the map was drawn for; the next frames reuse it while these hold.
    glm::vec3 center{0.f}, toSun{0.f};
    float radius = 0.f;
    uint32_t cullingMask = 0;
    int framesSinceDraw = 0;
    // The casters that stood still, drawn alone into a map of their own while the map's place
    // holds: a redraw copies it and adds only what moved. Zero when the GPU gives no such target.
    GLuint stillFbo = 0, stillDepth = 0;
    bool stillValid = false, stillFailed = false;
    glm::vec3 stillCenter{0.f}, stillToSun{0.f};
    float stillRadius = 0.f;
    std::vector<GlCasterKey> still;    ///< in stillDepth, by mesh
    std::vector<GlCasterKey> casters;  ///< of the last redraw, by mesh
};

struct PostUniforms {
    GLint uvRect = -1, texture = -1, step = -1, clampRect = -1;
};

struct BurstUniforms {
    GLint viewProj, model, channelFactor, range, clipRange;
};

struct SpriteUniforms {
    GLint viewProj, cameraPos, camRight, camUp, texture, additive, fogMode, fogColor, fogParams;
};

struct GlRenderer::Impl {
    Window* window = nullptr;
    bool gles = false;
    bool texStorage = false;  ///< glTexStorage2D is there (GL 4.2, ARB_texture_storage, GL ES 3.0)
    RendererOptions options;
    RenderStats* stats = nullptr;

    GlProgram sky, billboard, sprite, canvas, post, shadowDepth;
    GLint shadowDepthViewProj = -1, shadowDepthModel = -1;
    bool programs3dTried = false, programs3dOk = false;
    bool software = false;
    GlShadow shadow;
    // The view's point lights; each mesh gets the ones that reach it.
    glm::vec4 viewLightPosRange[16];
    glm::vec3 viewLightColor[16];
    int viewLightCount = 0;
    GlLitVariant litVariants[shaders::kLitVariants];
    GlLitFrame litFrame;
    Frustum viewFrustum{glm::mat4(1.f)};  ///< of the view being drawn, for the cells of large meshes
    SpriteUniforms billboardU{}, spriteU{};
    GLint skyInvViewProj = -1, skyZenith = -1, skyHorizon = -1, skyGround = -1;
    GLint canvasSize = -1, canvasTexture = -1;
    PostUniforms postU, postBlurU;
    // The blur's taps, linked with the blur targets on the first blur.
    GlProgram postBlur;
    // The burst effect is linked on its first draw; most scenes never show one.
    GlProgram burst;
    BurstUniforms burstU{};
    bool burstTried = false;

    GLuint emptyVao = 0;
    GLuint nearestSampler = 0;
    GLuint billboardVao = 0, cornerVbo = 0, instanceVbo = 0;
    GLuint spriteVao = 0, spriteVbo = 0;
    GLuint canvasVao = 0, canvasVbo = 0, canvasIbo = 0;
    GLuint presentVao = 0, presentVbo = 0;  ///< one screen-covering triangle for the canvas program
    GLuint whiteTexture = 0, dotTexture = 0;
    GLuint canvasWhite = 0;  ///< untextured canvas quads: sampled as the pictures are (see GlSetup)

    ResourceTable<GlMesh> meshes;
    ResourceTable<GlTexture> textures;
    HandleWarnings warnings;
    std::unordered_map<uint64_t, GlFontPage> fontPages;
    GlTargets targets;
    GlScaledTarget scaled;
    GLuint linearSampler = 0;
    GLuint viewFbo = 0;        ///< where drawView draws: the window's 0 or the targets' draw framebuffer
    glm::ivec2 viewTarget{0};  ///< and that framebuffer's size
    bool blurTargetsFailed = false;
    glm::ivec2 failedTargetSize{0};  // targets that could not be made at this size are not retried
    uint64_t frameNumber = 0;
    bool haveFrame = false;
    /// The last frame went straight into the window (see render); a screenshot draws it again
    /// into the targets, so its draw lists and canvases must outlive it, as the game's do.
    struct StraightFrame {
        Frame frame;
        glm::ivec2 size{0};
    };
    std::optional<StraightFrame> straight;
    bool windowHasDepth = false;  ///< the window's own buffer can take 3D views
    int framesSinceTargets = 0;   ///< frames since the targets were last drawn into
    int glErrorsLogged = 0;

    // Small meshes drawn together this frame (see drawView), in world space, and those of the shadow pass.
    struct SmallBatch {
        const Material* material = nullptr;
        uint32_t lightMask = 0;
        uint32_t firstIndex = 0, indexCount = 0;
        int members = 0;
        size_t leader = 0;  ///< the nearest member's place among the opaque draws
    };
    GlMesh batchMesh, shadowBatchMesh;
    std::vector<GlVertex> batchVerts;
    std::vector<uint32_t> batchIndices;
    std::vector<SmallBatch> batches;
    std::vector<int> batchOf;

    // Scratch kept between frames so steady frames do not allocate.
    std::vector<GlBillboardInstance> instances;
    std::vector<GlSpriteVertex> spriteVerts;
    std::vector<Billboard> sortedBillboards;

    ~Impl();
    bool init();

    // GlRenderer.cpp
    /// The GL texture for a handle: 0 for none; a bad handle warns once and gives 0.
    GLuint texture(TextureHandle handle, const char* context);
    void checkErrors(const char* where);
    /// Draws the views and canvases into the window (`toWindow`) or through the targets, which
    /// must exist, up to the finished frame in the scene target.
    void drawFrame(const Frame& frame, glm::ivec2 size, bool toWindow);
    void releaseIdleTargets();

    // GlTargets.cpp
    bool ensureTargets(glm::ivec2 size);
    void destroyTargets();
    /// Copies multisampled pixels of rect (GL pixels, origin bottom-left) into the scene target.
    void resolve(const Rect& glRect);
    void present(glm::ivec2 size);
    /// Covers the framebuffer `fbo` (size pixels) with a texture, sampled nearest or smoothly.
    void drawTexture(GLuint texture, GLuint fbo, glm::ivec2 size, bool smooth);
    /// The scaled views' target at this size, made or remade as needed; false when it cannot be.
    bool ensureScaled(glm::ivec2 size);
    void destroyScaled();
    /// Blurs rect of the draw target in place.
    void blur(const Rect& glRect, float radius, int passes);
    /// The two half-size blur targets, made the first time a view is blurred.
    bool ensureBlurTargets();
    void drawPost(GLuint texture, const Rect& uvRect, glm::vec2 step, const glm::vec4& clampRect, bool blurTaps);

    /// Samples for the targets from the options and settings; the targets are remade on the next frame.
    void applySamples();
    /// Builds the 3D programs the first time a view needs them; false (logged once) when they fail.
    bool ensure3d();

    // GlScene.cpp
    void drawView(const RenderView& view);
    /// Appends a small mesh's triangles moved by `world` to the frame's batch arrays.
    void appendSmall(const GlMesh& mesh, const glm::mat4& world);
    /// Draws the sun's depth from the opaque meshes around the view's camera into `shadow`.
    void drawShadowMap(const RenderView& view);
    /// Draws the casters into the bound shadow target, the small ones in one call.
    void drawShadowCasters(const std::vector<const MeshDraw*>& casters);
    /// Makes the target of the still casters' map, once; none on a GPU that cannot.
    void ensureStillShadow(int size);
    glm::mat4 shadowViewProj{1.f};  ///< the sun's of the map being drawn
    struct {
        std::vector<const MeshDraw*> casters, pick;
        std::vector<GlCasterKey> keys, sorted;
    } shadowScratch;  ///< kept between redraws so they do not allocate
    void destroyShadow();
    void drawSky(const Camera& cam, const Sky& sky, const glm::mat4& viewProj);
    void setLitFrame(const Camera& cam, const Environment& env, const std::vector<PointLight>& lights,
                     const glm::mat4& viewProj);
    void drawMesh(const MeshDraw& draw, const GlMesh& mesh);
    /// Indices [first, first + count) of the mesh with the given point lights of the view.
    void drawMeshRange(const MeshDraw& draw, const GlMesh& mesh, uint32_t lightMask, uint32_t first, uint32_t count);
    /// The view's point lights whose reach touches the mesh's world bounds.
    uint32_t meshLightMask(const Bounds& world) const;
    /// Binds the variant, linking it on first use and giving it the view's uniforms; null when it cannot link.
    GlLitVariant* useLitVariant(int variant);

    // GlBurst.cpp
    /// False (logged once) when the program cannot be built; the draw is then skipped.
    bool ensureBurst();
    void drawBurst(const MeshDraw& draw, const GlMesh& mesh, const glm::mat4& viewProj);

    // GlSprites.cpp
    void setSpriteFrame(const GlProgram& program, const SpriteUniforms& u, const Camera& cam, const Environment& env,
                        const glm::mat4& viewProj);
    void drawBillboards(const BillboardBatch& batch, const Camera& cam, const Environment& env,
                        const glm::mat4& viewProj);
    void drawLabel(const TextLabel& label, const Camera& cam, const Environment& env, const glm::mat4& viewProj);
    GLuint fontPageTexture(const FontAtlasPage& page);
    void evictFontPages();

    // GlCanvas.cpp
    /// Draws into the bound framebuffer, `target` pixels in size.
    void drawCanvas(const Canvas2D& canvas, glm::ivec2 target);
};

void setFogUniforms(GLint mode, GLint color, GLint params, const Environment& env);

/// Level 0 and, with `mipmaps`, every smaller level made on the CPU (GlSetup.cpp). `immutable`: the
/// texture is new and never re-specified, so its storage is allocated once for all levels.
/// `madeMips`: the smaller levels already made (with `mipmaps`), instead of making them here.
void uploadTexels(GLenum internalFormat, GLenum format, int width, int height, int channels, const uint8_t* pixels,
                  bool mipmaps, bool immutable = false, const std::vector<MipLevel>* madeMips = nullptr);

/// Fills a mesh's buffers with vertices made this frame (made on first use, respecified each time).
void streamMesh(GlMesh& m, const std::vector<GlVertex>& vertices, const std::vector<uint32_t>& indices);

/// A camera's viewport in whole GL pixels (origin bottom-left) of a target.
Rect glViewportRect(const Camera& cam, glm::ivec2 target);

}  // namespace sp
