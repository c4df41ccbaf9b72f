#pragma once

#include <cstdint>

#include "engine/nav/NavAgentSettings.h"
#include "engine/nav/NavCrowd.h"
#include "engine/scene/Component.h"

namespace engine {

class Navigation;

// Walks its object over the level's navmesh: it moves and turns the object along its path
// once a frame. Moving the object by code puts the agent where the object now is. Switched
// off, it stays where it is.
class NavMeshAgent final : public Component {
 public:
  static void Describe(Fields<NavMeshAgent>& f);
  void CheckFields(FieldCheck& check) override;
  // "destination", where the agent is going (its own position when it has nowhere to go).
  void DumpState(DumpWriter& out) const override;

  // Heads for the mesh point nearest target; false when there is none or the agent is not on
  // the mesh. A target within the stopping distance stops it at once.
  bool SetDestination(Vec3 target);
  Vec3 Destination() const;
  // Stops at once, forgetting the destination.
  void ResetPath();
  bool HasPath() const;
  bool IsOnNavMesh() const;
  // Puts the agent, and its object, at the mesh point nearest position.
  bool Warp(Vec3 position);

  float Speed() const { return _speed; }
  void SetSpeed(float speed);
  float AngularSpeed() const { return _angularSpeed; }
  void SetAngularSpeed(float degreesPerSecond);
  float Acceleration() const { return _acceleration; }
  void SetAcceleration(float acceleration);
  float StoppingDistance() const { return _stoppingDistance; }
  void SetStoppingDistance(float distance);

  // Exactly zero while the agent has nowhere to go.
  Vec3 Velocity() const;
  void SetVelocity(Vec3 velocity);

  void OnEnabled() override;
  void OnDisabled() override;
  void OnDestroyed() override;

 private:
  friend class Navigation;

  NavCrowd* Crowd() const;
  NavAgentSettings Settings() const;

  float _speed = 3.5f;            // top speed, metres per second
  float _angularSpeed = 120.0f;   // degrees per second
  float _acceleration = 8.0f;     // metres per second squared
  float _stoppingDistance = 0.0f; // metres
  float _radius = 0.5f;           // metres, how far other agents keep away
  float _height = 2.0f;           // metres

  Navigation* navigation_ = nullptr;
  NavAgentId id_;
  std::uint32_t syncedVersion_ = 0;
  int listIndex_ = -1;
};

}  // namespace engine
