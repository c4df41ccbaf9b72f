/*
 * Connects a scene component to its agent in a NavCrowd: calls fetch the crowd through Navigation
 * and forward to it with the agent's id. The tuning fields are the component's own copy, so
 * setters work without a crowd and also pass the value on when there is one. Enabling registers
 * the component with Navigation; disabling or destroying it asks for removal.
 */
#include "engine/nav/NavMeshAgent.h"

#include <cmath>

#include "engine/nav/Navigation.h"
#include "engine/scene/DumpWriter.h"
#include "engine/scene/Engine.h"

namespace engine {

void NavMeshAgent::Describe(Fields<NavMeshAgent>& f) {
  f.Field("_speed", &NavMeshAgent::_speed)
      .Field("_angularSpeed", &NavMeshAgent::_angularSpeed)
      .Field("_acceleration", &NavMeshAgent::_acceleration)
      .Field("_stoppingDistance", &NavMeshAgent::_stoppingDistance)
      .Field("_radius", &NavMeshAgent::_radius)
      .Field("_height", &NavMeshAgent::_height);
}

// The comparisons are negated so that NaN fails them as well.
void NavMeshAgent::CheckFields(FieldCheck& check) {
  if (!(_speed >= 0.0f)) check.Fail("_speed", "must be 0 or more");
  if (!(_angularSpeed >= 0.0f)) check.Fail("_angularSpeed", "must be 0 or more");
  if (!(_acceleration >= 0.0f)) check.Fail("_acceleration", "must be 0 or more");
  if (!(_stoppingDistance >= 0.0f)) check.Fail("_stoppingDistance", "must be 0 or more");
  if (!(_radius > 0.0f)) check.Fail("_radius", "must be above 0");
  if (!(_height > 0.0f)) check.Fail("_height", "must be above 0");
}

// Null while the component is unregistered, has no agent id, or Navigation has no crowd. Callers
// must test the result; they then fall back to the object's own position, false or zero velocity.
NavCrowd* NavMeshAgent::Crowd() const {
  return navigation_ && !id_.IsNone() ? navigation_->Crowd() : nullptr;
}

// The values are matched by position, so their order must follow the members of NavAgentSettings.
NavAgentSettings NavMeshAgent::Settings() const {
  return {_radius, _height, _speed, _acceleration, _angularSpeed, _stoppingDistance};
}

bool NavMeshAgent::SetDestination(Vec3 target) {
  NavCrowd* crowd = Crowd();
  return crowd && crowd->SetDestination(id_, target);
}

void NavMeshAgent::DumpState(DumpWriter& out) const { out.Vector("destination", Destination()); }

Vec3 NavMeshAgent::Destination() const {
  const NavCrowd* crowd = Crowd();
  return crowd ? crowd->Destination(id_) : GetTransform().Position();
}

void NavMeshAgent::ResetPath() {
  if (NavCrowd* crowd = Crowd()) crowd->Stop(id_);
}

bool NavMeshAgent::HasPath() const {
  const NavCrowd* crowd = Crowd();
  return crowd && crowd->HasDestination(id_);
}

bool NavMeshAgent::IsOnNavMesh() const {
  const NavCrowd* crowd = Crowd();
  return crowd && crowd->IsOnMesh(id_);
}

bool NavMeshAgent::Warp(Vec3 position) {
  NavCrowd* crowd = Crowd();
  if (!crowd) return false;
  crowd->Warp(id_, position);
  // The crowd may have moved the agent to a nearby mesh point, so the object takes the position
  // read back from it, not the one requested.
  GetTransform().SetPosition(crowd->Position(id_));
  // Read after SetPosition so that the stored version includes this move.
  syncedVersion_ = GetTransform().Version();
  return crowd->IsOnMesh(id_);
}

// A NaN or infinite speed is ignored and the old value stays; a negative one is stored as 0, so -2
// stops the agent from moving. The other three setters treat their input the same way.
void NavMeshAgent::SetSpeed(float speed) {
  if (!std::isfinite(speed)) return;
  _speed = std::max(speed, 0.0f);
  if (NavCrowd* crowd = Crowd()) crowd->SetSpeed(id_, _speed);
}

void NavMeshAgent::SetAngularSpeed(float degreesPerSecond) {
  if (!std::isfinite(degreesPerSecond)) return;
  _angularSpeed = std::max(degreesPerSecond, 0.0f);
  if (NavCrowd* crowd = Crowd()) crowd->SetAngularSpeed(id_, _angularSpeed);
}

void NavMeshAgent::SetAcceleration(float acceleration) {
  if (!std::isfinite(acceleration)) return;
  _acceleration = std::max(acceleration, 0.0f);
  if (NavCrowd* crowd = Crowd()) crowd->SetAcceleration(id_, _acceleration);
}

void NavMeshAgent::SetStoppingDistance(float distance) {
  if (!std::isfinite(distance)) return;
  _stoppingDistance = std::max(distance, 0.0f);
  if (NavCrowd* crowd = Crowd()) crowd->SetStoppingDistance(id_, _stoppingDistance);
}

Vec3 NavMeshAgent::Velocity() const {
  const NavCrowd* crowd = Crowd();
  return crowd ? crowd->Velocity(id_) : Vec3{0.0f};
}

void NavMeshAgent::SetVelocity(Vec3 velocity) {
  if (NavCrowd* crowd = Crowd()) crowd->SetVelocity(id_, velocity);
}

// Without a Navigation system the component stays unregistered and its methods keep giving their
// fallbacks.
void NavMeshAgent::OnEnabled() {
  if (Navigation* navigation = GetEngine().GetSystem<Navigation>()) navigation->Add(*this);
}

void NavMeshAgent::OnDisabled() {
  if (navigation_) navigation_->Remove(*this);
}

void NavMeshAgent::OnDestroyed() {
  if (navigation_) navigation_->Remove(*this);
}

}  // namespace engine
