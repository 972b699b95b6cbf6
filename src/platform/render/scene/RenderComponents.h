// Scene components over the render server: meshes, cameras, lights, the scene's air, particles
// and 3D text. The RenderSystem gathers them into one frame.
#pragma once

#include <memory>
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/render/Camera.h"
#include "platform/render/Environment.h"
#include "platform/render/Image.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/ParticleEmitter.h"

namespace sp {

class Engine;
class RenderSystem;

/// Base of the components the RenderSystem draws: they join it while enabled.
class RenderComponent : public Component {
public:
    void onEnable() override;
    void onDisable() override;

protected:
    RenderSystem* system() const;
};

class MeshRenderer : public RenderComponent {
public:
    MeshRenderer() = default;
    MeshRenderer(std::shared_ptr<const MeshData> mesh, Material material)
        : mesh(std::move(mesh)), material(std::move(material)) {}
    std::shared_ptr<const MeshData> mesh;
    Material material;
    /// A picture for the material; the RenderSystem uploads it once per renderer.
    std::shared_ptr<const Image> texture;
    /// World-space bounds of the mesh at the object's current pose.
    Bounds worldBounds() const;
};

class SceneCamera : public RenderComponent {
public:
    float fieldOfView = 60.f;  ///< vertical, degrees
    float nearPlane = 0.1f;
    float farPlane = 600.f;
    int depth = 0;
    ClearMode clear = ClearMode::Sky;
    vec4 clearColor{0.f, 0.f, 0.f, 1.f};
    uint32_t cullingMask = 0xffffffffu;
    Rect viewport{0.f, 0.f, 1.f, 1.f};
    /// The full-screen blur of this camera's view (the pause menu's backdrop).
    bool blur = false;

    /// The camera as the renderer sees it, at the object's current pose.
    Camera view() const;
    /// Screen pixels (origin top-left) of the current screen.
    vec3 worldToScreenPoint(const vec3& world) const;
    /// Direction of the ray through a screen pixel; its origin is the camera position.
    vec3 screenPointToRayDirection(const vec2& pixel) const;

    /// The enabled camera on the first active object tagged "MainCamera", or nullptr.
    static SceneCamera* main(const Engine& engine);
};

enum class LightType { Point, Directional };

class SceneLight : public RenderComponent {
public:
    LightType type = LightType::Point;
    vec3 color{1.f};
    float intensity = 1.f;
    float range = 10.f;  ///< metres, point lights
};

/// The sun's colour comes from a directional light; ambient, fog and sky come from here.
class SceneEnvironment : public RenderComponent {
public:
    Environment environment;
};

class ParticleSystem : public RenderComponent {
public:
    explicit ParticleSystem(ParticleSettings settings = {}, uint32_t seed = 1) : emitter(settings, seed) {}
    void lateUpdate() override;
    /// Switching off lets live particles finish.
    void setEmitting(bool on) { emitter.setEmitting(on); }
    bool isEmitting() const { return emitter.emitting(); }
    /// At the object's pose now when the system has been idle, else where the last frame left it.
    void emit(int count);
    ParticleEmitter emitter;
    bool additive = false;
    std::shared_ptr<const Image> texture;
};

/// Text floating in the world, facing the camera (a health label over a robot).
class TextLabel3D : public RenderComponent {
public:
    std::string text;
    float size = 0.5f;  ///< em size in metres
    vec4 color{1.f};
    bool depthTest = true;
};

/// Layer bit used by draws of an object on the given layer.
inline uint32_t layerBit(int layer) { return 1u << (layer & 31); }

}  // namespace sp
