#pragma once
// Agents walking a navmesh: paths, steering around each other, arrival.

#include <memory>

#include "engine/core/DebugGeometry.h"
#include "engine/core/Math.h"
#include "engine/core/SlotId.h"
#include "engine/nav/NavAgentSettings.h"
#include "engine/nav/NavMesh.h"

namespace engine {

using NavAgentId = SlotId<struct NavAgentTag>;

// A none id is ignored: setters do nothing, getters return defaults. Using the id of a
// removed agent is the caller's fault: debug and sanitizer builds stop there
// (engine/core/SlotPool.h), optimised builds treat it as none. Exists asks safely.
class NavCrowd {
 public:
  static constexpr int kDefaultCapacity = 128;
  // An agent has arrived within its stopping distance, or within this when that is smaller.
  static constexpr float kArrivalTolerance = 0.1f;

  // mesh must outlive the crowd.
  explicit NavCrowd(const NavMesh& mesh, int capacity = kDefaultCapacity);
  ~NavCrowd();
  NavCrowd(const NavCrowd&) = delete;
  NavCrowd& operator=(const NavCrowd&) = delete;

  // The agent stands on the nearest mesh point. Off the mesh, or with the crowd full, it
  // exists but never moves (IsOnMesh is false) until warped onto the mesh.
  NavAgentId AddAgent(Vec3 position, Quat rotation, const NavAgentSettings& settings);
  void RemoveAgent(NavAgentId agent);
  bool Exists(NavAgentId agent) const;
  bool IsOnMesh(NavAgentId agent) const;
  // How many agents the crowd walks at once, and whether every place is taken (an agent
  // added now never moves).
  int Capacity() const;
  bool IsFull() const;

  // A switched-off agent stays where it is, forgets its destination and reads zero velocity;
  // switched on it stands on the mesh again where it was last placed.
  void SetEnabled(NavAgentId agent, bool enabled);
  bool Enabled(NavAgentId agent) const;
  // Teleports; the destination is forgotten.
  void Warp(NavAgentId agent, Vec3 position);

  // Heads for the mesh point nearest target. Returns false, changing nothing, when there is
  // none near it or the agent is off or off the mesh. A destination within the arrival
  // distance stops the agent at once.
  bool SetDestination(NavAgentId agent, Vec3 target);
  // Stops at once: no destination, zero velocity.
  void Stop(NavAgentId agent);
  // True while walking towards a destination.
  bool HasDestination(NavAgentId agent) const;
  Vec3 Destination(NavAgentId agent) const;

  NavAgentSettings Settings(NavAgentId agent) const;
  void SetSpeed(NavAgentId agent, float speed);
  void SetAcceleration(NavAgentId agent, float acceleration);
  void SetAngularSpeed(NavAgentId agent, float degreesPerSecond);
  void SetStoppingDistance(NavAgentId agent, float distance);

  // Exactly zero whenever the agent is not walking towards a destination.
  Vec3 Velocity(NavAgentId agent) const;
  // Only a walking agent takes a velocity; it then steers on from there.
  void SetVelocity(NavAgentId agent, Vec3 velocity);
  Vec3 Position(NavAgentId agent) const;
  Quat Rotation(NavAgentId agent) const;
  // For code that turns the agent's object itself.
  void SetRotation(NavAgentId agent, Quat rotation);

  // Moves every agent by dt seconds.
  void Update(float dt);

  // Appends each agent on the mesh as a circle and the way it is heading.
  void DebugDraw(DebugGeometry& out) const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine
