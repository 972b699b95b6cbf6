// Navigation in scene terms: the nav mesh is built from a scene's static colliders when it loads,
// and agents walk their objects over it.
#pragma once

#include <memory>
#include <optional>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/System.h"
#include "platform/nav/NavCrowd.h"
#include "platform/nav/NavMesh.h"

namespace sp {

class Engine;

class NavMeshAgent : public Component {
public:
    float speed = 3.5f;          ///< m/s
    float acceleration = 8.f;    ///< m/s^2
    float angularSpeed = 360.f;  ///< degrees per second the object turns towards its motion
    float stoppingDistance = 0.f;
    float radius = 0.4f;
    float height = 1.8f;
    bool updatePosition = true;
    bool updateRotation = true;

    void onEnable() override;
    void onDisable() override;

    /// False (and nothing changes) when the point is not near the nav mesh.
    bool setDestination(const vec3& target);
    std::optional<vec3> destination() const;
    /// A stopped agent stands still but keeps its path; resuming goes on along it.
    void setStopped(bool stopped);
    bool isStopped() const;
    float remainingDistance() const;
    vec3 desiredVelocity() const;
    vec3 velocity() const;
    bool hasPath() const;
    bool hasArrived() const;
    bool isOnNavMesh() const;
    bool warp(const vec3& position);

private:
    friend class NavSystem;
    NavCrowd* crowd() const;
    bool ensureAgent();
    void applySettings();
    /// Before the crowd's steps of a frame: takes up a move of the object and changed settings.
    void prepare();
    /// After them: the object goes to `blend` of the way from the agent's place before the last
    /// step to its place now.
    void follow(float dt, float blend);
    /// Where the object is drawn now is where the agent is (it was added, warped or stopped).
    void settle();
    AgentId agent_;
    vec3 written_{0.f};
    vec3 stepFrom_{0.f};  // the agent's place before the crowd's last step
    float appliedSpeed_ = -1.f, appliedStopping_ = -1.f;
    vec3 facingFor_{0.f};  // the velocity facing_ looks along
    quat facing_{1.f, 0.f, 0.f, 0.f};
    bool stopped_ = false;
    std::optional<vec3> wanted_;
};

class NavSystem : public System {
public:
    explicit NavSystem(Engine& engine);
    ~NavSystem() override;
    static NavSystem* of(const Engine& engine);

    void sceneLoaded(int index) override;
    void sceneUnloading() override;
    void lateFrame(float dt) override;

    /// Builds the nav mesh from the static, solid colliders of the loaded objects (not on the
    /// player, enemy, pickup or ignore-raycast layers). Agents are re-seated on the new mesh.
    bool rebuild();
    const NavMesh& mesh() const { return mesh_; }
    NavCrowd* crowd() const { return crowd_.get(); }
    NavBuildSettings settings;
    /// Layers whose colliders are not walkable geometry.
    uint32_t excludedLayers = (1u << 2) | (1u << 8) | (1u << 9) | (1u << 10);

    void add(NavMeshAgent* a);
    void remove(NavMeshAgent* a);

    /// The crowd steps at a fixed rate, whatever the frame rate; objects are drawn between its
    /// last two steps, so they move on every frame.
    static constexpr float kCrowdStep = 1.f / 30.f;

private:
    Engine& engine_;
    NavMesh mesh_;
    std::unique_ptr<NavCrowd> crowd_;
    std::vector<NavMeshAgent*> agents_;
    // A frame's copies of the agent list, kept so a frame allocates nothing.
    std::vector<NavMeshAgent*> frameAgents_, liveAgents_;
    float crowdTime_ = kCrowdStep;  // game time owed to the crowd; the first frame steps at once
};

}  // namespace sp
