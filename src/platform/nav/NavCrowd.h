// Agents steering over a NavMesh: paths, avoidance, stop and resume.
#pragma once

#include "platform/nav/NavMesh.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace sp {

/// Handle of an agent in a NavCrowd; stale after removeAgent (slots are reused with a new generation).
struct AgentId {
    uint32_t index = 0;
    uint32_t generation = 0;  ///< 0 never names an agent
    bool valid() const { return generation != 0; }
    uint64_t key() const { return (uint64_t(generation) << 32) | index; }
    friend bool operator==(const AgentId&, const AgentId&) = default;
};

class NavCrowd {
public:
    /// Agents navigate the mesh as built now; rebuild the mesh and make a new crowd to change it.
    explicit NavCrowd(const NavMesh& mesh, int maxAgents = 128, float maxAgentRadius = 1.f);
    ~NavCrowd();
    NavCrowd(const NavCrowd&) = delete;
    NavCrowd& operator=(const NavCrowd&) = delete;

    /// False when the mesh was not built; calls then do nothing (the first one warns).
    bool isReady() const;

    /// Puts an agent on the mesh point nearest position. radius and height in metres, speed in
    /// m/s, acceleration in m/s^2. Invalid id (with a warning) when off the mesh or full.
    AgentId addAgent(const vec3& position, float radius = 0.4f, float height = 1.8f, float speed = 3.5f,
                     float acceleration = 8.f);
    void removeAgent(AgentId id);
    bool isValid(AgentId id) const;
    size_t agentCount() const;

    /// Plans to the mesh point nearest destination. False (with a warning) when nothing on the
    /// mesh is within the mesh's query extents of it.
    bool setDestination(AgentId id, const vec3& destination);
    /// The snapped destination, if one is set.
    std::optional<vec3> destination(AgentId id) const;
    /// m/s; a stopped agent keeps it for resume().
    void setSpeed(AgentId id, float speed);
    float speed(AgentId id) const;
    /// Metres from the end of the path within which hasArrived() holds (default 0.1).
    void setStoppingDistance(AgentId id, float metres);

    /// Stands still at once, keeping path and destination.
    void stop(AgentId id);
    /// Stands still at once at a point just behind it on its way (where it was last drawn, say),
    /// keeping path and destination. False, and a plain stop, when it cannot get there.
    bool stopAt(AgentId id, const vec3& position);
    /// Goes on along the kept path.
    void resume(AgentId id);
    bool isStopped(AgentId id) const;

    /// Feet on the mesh, metres.
    vec3 position(AgentId id) const;
    /// m/s, where steering wants to go this update.
    vec3 desiredVelocity(AgentId id) const;
    /// m/s, actual, limited by acceleration.
    vec3 velocity(AgentId id) const;
    /// Metres along the path to its end; 0 without a destination, the straight distance while the
    /// path is still being planned, infinity when planning failed.
    float remainingDistance(AgentId id) const;
    bool hasPath(AgentId id) const;
    /// The destination cannot be reached; the path ends at the closest reachable point.
    bool isPathPartial(AgentId id) const;
    /// Within the stopping distance of the end of a planned path.
    bool hasArrived(AgentId id) const;
    /// Moves the agent to the mesh point nearest position without walking; a set destination is
    /// re-planned from there.
    bool warp(AgentId id, const vec3& position);

    /// Steers and moves all agents by dt seconds of game time; called once per frame.
    void update(float dt);

    struct Impl;

private:
    std::unique_ptr<Impl> impl_;
};

}  // namespace sp

template <>
struct std::hash<sp::AgentId> {
    size_t operator()(const sp::AgentId& id) const noexcept { return std::hash<uint64_t>{}(id.key()); }
};
