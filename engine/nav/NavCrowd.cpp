/*
 * Walks agents over a navigation mesh with Detour's crowd, keeping a record of each agent beside
 * the crowd's own. The record outlives the crowd slot: an agent that is disabled or has no mesh
 * nearby stays in the pool without one. A destination is snapped to the mesh and handed to the
 * crowd; each Update then steps the crowd, copies the results into the records, turns the agents
 * and halts those that have arrived. Both sides must agree on whether an agent walks, since that
 * selects its steering flags.
 */
#include "engine/nav/NavCrowd.h"

#include <DetourCommon.h>
#include <DetourCrowd.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "engine/core/SlotPool.h"
#include "engine/nav/NavMeshInternals.h"

namespace engine {

namespace {

constexpr unsigned char kWalkingFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION |
                                        DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO;
// A standing agent steers nowhere; without avoidance it also gets no sideways dodge.
constexpr unsigned char kStandingFlags = 0;
constexpr float kTurnMinSpeed = 1e-3f;

// dtAllocCrowd takes the crowd from Detour's allocator, so it has to go back through dtFreeCrowd,
// not delete.
struct CrowdDeleter {
  void operator()(dtCrowd* crowd) const { dtFreeCrowd(crowd); }
};

// NaN and infinity give the fallback, but a negative number becomes 0: a speed of -3 means
// standing still, not the default speed.
float NonNegative(float value, float fallback) { return std::isfinite(value) ? std::max(value, 0.0f) : fallback; }
// Zero falls back as well: through Sanitised, a radius of 0 becomes 0.5.
float Positive(float value, float fallback) { return std::isfinite(value) && value > 0.0f ? value : fallback; }

NavAgentSettings Sanitised(const NavAgentSettings& s) {
  const NavAgentSettings defaults;
  return {Positive(s.radius, defaults.radius),
          Positive(s.height, defaults.height),
          NonNegative(s.speed, defaults.speed),
          NonNegative(s.acceleration, defaults.acceleration),
          NonNegative(s.angularSpeed, defaults.angularSpeed),
          NonNegative(s.stoppingDistance, defaults.stoppingDistance)};
}

bool Finite(Vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

Vec3 ToVec3(const float* v) { return {v[0], v[1], v[2]}; }

}  // namespace

struct NavCrowd::Impl {
  struct Agent {
    bool enabled = true;
    int crowdIndex = -1;  // -1 while off or off the mesh
    // True only while crowdIndex >= 0, which SetVelocity relies on when it indexes the crowd.
    bool walking = false;
    NavAgentSettings settings;
    Vec3 position{0.0f};
    Quat rotation{1, 0, 0, 0};
    Vec3 destination{0.0f};
    Vec3 velocity{0.0f};
  };

  Impl(const NavMesh& navMesh, int capacity) : mesh(*navMesh.impl_), room(std::max(capacity, 1)) {
    // The crowd takes its largest agent radius once, at init, so Params caps agents to this value.
    // A mesh agent radius of 0.8 gives 1.6; one of 0.3 gives the minimum, 1.
    maxRadius = std::max(1.0f, 2.0f * mesh.settings.agentRadius);
    crowd.reset(dtAllocCrowd());
    crowd->init(room, maxRadius, mesh.mesh.get());
    crowd->getEditableFilter(0)->setIncludeFlags(kWalkableFlag);
    crowd->getEditableFilter(0)->setExcludeFlags(0);
  }

  dtCrowdAgentParams Params(const Agent& agent) const {
    dtCrowdAgentParams params{};
    params.radius = std::min(agent.settings.radius, maxRadius);
    params.height = agent.settings.height;
    params.maxAcceleration = agent.settings.acceleration;
    params.maxSpeed = agent.settings.speed;
    // The ranges grow with the capped radius: at 0.5 m they are 6 m for neighbours and walls and
    // 15 m for path shortcuts.
    params.collisionQueryRange = params.radius * 12.0f;
    params.pathOptimizationRange = params.radius * 30.0f;
    params.separationWeight = 2.0f;
    // Read from the agent, so `walking` must be changed before UpdateParams is called.
    params.updateFlags = agent.walking ? kWalkingFlags : kStandingFlags;
    params.obstacleAvoidanceType = 0;
    params.queryFilterType = 0;
    params.userData = nullptr;
    return params;
  }

  // The crowd holds its own copy of the parameters, so a changed setting reaches it only through
  // here. An agent without a slot can wait: Place sends its current settings.
  void UpdateParams(const Agent& agent) {
    if (agent.crowdIndex < 0) return;
    const dtCrowdAgentParams params = Params(agent);
    crowd->updateAgentParameters(agent.crowdIndex, &params);
  }

  // Puts the agent into the crowd at the mesh point nearest its position, if there is one.
  void Place(Agent& agent) {
    // Expects crowdIndex to be -1 already: an old slot is not freed here, so Unplace comes first.
    // Each early return leaves the agent off the mesh at the position it had.
    agent.walking = false;
    agent.velocity = Vec3{0.0f};
    if (!agent.enabled) return;
    // These are half-sizes of the search box: radius 0.8 and height 1.8 search 1.6 m to each side
    // and 2 m up and down.
    const float across = std::max(1.0f, 2.0f * agent.settings.radius);
    const Vec3 extents{across, std::max(2.0f, agent.settings.height), across};
    dtPolyRef ref = 0;
    Vec3 nearest{0.0f};
    const dtStatus status =
        mesh.query->findNearestPoly(&agent.position.x, &extents.x, &mesh.filter, &ref, &nearest.x);
    if (dtStatusFailed(status) || ref == 0) return;
    const dtCrowdAgentParams params = Params(agent);
    const int index = crowd->addAgent(&nearest.x, &params);
    if (index < 0) return;
    // An agent the crowd could not put on a polygon never moves; treat it as off the mesh.
    if (crowd->getAgent(index)->state == DT_CROWDAGENT_STATE_INVALID) {
      crowd->removeAgent(index);
      return;
    }
    agent.crowdIndex = index;
    agent.position = nearest;
    ++placed;
  }

  // The position stays, so that Place can start from it when the agent is enabled again.
  void Unplace(Agent& agent) {
    if (agent.crowdIndex >= 0) {
      crowd->removeAgent(agent.crowdIndex);
      --placed;
    }
    agent.crowdIndex = -1;
    agent.walking = false;
    agent.velocity = Vec3{0.0f};
  }

  // With a stopping distance of 0 the agent would have to hit the target exactly; the tolerance
  // lets it arrive.
  float ArrivalDistance(const Agent& agent) const { return std::max(agent.settings.stoppingDistance, kArrivalTolerance); }

  // The crowd has no arrived state and slows to a crawl short of the target; this is where
  // our agents stop, with their velocity exactly zero.
  void Halt(Agent& agent) {
    agent.walking = false;
    agent.velocity = Vec3{0.0f};
    if (agent.crowdIndex < 0) return;
    crowd->resetMoveTarget(agent.crowdIndex);
    dtCrowdAgent* state = crowd->getEditableAgent(agent.crowdIndex);
    // Without a target the crowd would still brake gradually, so the actual, the
    // avoidance-adjusted and the desired velocity are all cleared.
    dtVset(state->vel, 0, 0, 0);
    dtVset(state->nvel, 0, 0, 0);
    dtVset(state->dvel, 0, 0, 0);
    UpdateParams(agent);
  }

  // The distance still to walk when the goal is in straight sight, else infinity.
  static float RemainingInSight(const dtCrowdAgent& state, float height) {
    const float* goal = nullptr;
    // With no corners left the corridor's target is next, and a single corner flagged as the end
    // is the goal itself. Otherwise a bend may lie ahead, and the straight distance would
    // understate the walk.
    if (state.ncorners == 0) {
      goal = state.corridor.getTarget();
    } else if (state.ncorners == 1 && (state.cornerFlags[0] & DT_STRAIGHTPATH_END) != 0) {
      goal = state.cornerVerts;
    } else {
      return std::numeric_limits<float>::infinity();
    }
    // The distance below ignores height, so a goal on the floor above or below must be ruled out
    // here.
    if (std::abs(goal[1] - state.npos[1]) > height) return std::numeric_limits<float>::infinity();
    return dtVdist2D(state.npos, goal);
  }

  void Update(float dt) {
    crowd->update(dt, nullptr);
    agents.ForEach([&](Agent& agent) {
      if (agent.crowdIndex < 0) return;
      const dtCrowdAgent& state = *crowd->getAgent(agent.crowdIndex);
      // Standing agents are copied too, since the crowd's collision handling can push them aside.
      agent.position = ToVec3(state.npos);
      if (!agent.walking) return;
      // Only a valid target is measured: while a path request is pending, the corridor may end at
      // an interim point. A failed target halts the agent just as arrival does, so HasDestination
      // turns false either way.
      if (state.targetState == DT_CROWDAGENT_TARGET_FAILED ||
          (state.targetState == DT_CROWDAGENT_TARGET_VALID &&
           RemainingInSight(state, agent.settings.height) <= ArrivalDistance(agent))) {
        Halt(agent);
        return;
      }
      agent.velocity = ToVec3(state.vel);
      // Only the heading counts, so slopes do not tilt the agent. At 120 degrees per second and a
      // dt of 0.05 it turns at most 6 degrees. Near standstill the direction is mere noise, so the
      // rotation stays.
      const Vec3 flat{agent.velocity.x, 0.0f, agent.velocity.z};
      if (glm::length(flat) > kTurnMinSpeed) {
        agent.rotation = RotateTowards(agent.rotation, FromYaw(YawOf(flat)), agent.settings.angularSpeed * dt);
      }
    });
  }

  // Held by reference, so the mesh data must outlive the crowd.
  const NavMesh::Impl& mesh;
  // How many agents the crowd walks at once, and how many it walks now.
  int room = 1;
  int placed = 0;
  float maxRadius = 1.0f;
  std::unique_ptr<dtCrowd, CrowdDeleter> crowd;
  SlotPool<NavAgentId, Agent> agents{"agent"};
};

NavCrowd::NavCrowd(const NavMesh& mesh, int capacity) : impl_(std::make_unique<Impl>(mesh, capacity)) {}

NavCrowd::~NavCrowd() = default;

// Returns a valid id even when the crowd is full or no mesh is near; IsOnMesh tells, and a later
// Warp tries again. A position holding NaN or infinity becomes the origin.
NavAgentId NavCrowd::AddAgent(Vec3 position, Quat rotation, const NavAgentSettings& settings) {
  Impl& impl = *impl_;
  const NavAgentId id = impl.agents.Add();
  Impl::Agent& agent = impl.agents[id.index];
  agent.settings = Sanitised(settings);
  agent.position = Finite(position) ? position : Vec3{0.0f};
  agent.rotation = rotation;
  impl.Place(agent);
  return id;
}

void NavCrowd::RemoveAgent(NavAgentId id) {
  Impl::Agent* agent = impl_->agents.Get(id);
  if (!agent) return;
  // The slot's index is kept only in the agent, so the slot is freed before the pool entry goes.
  impl_->Unplace(*agent);
  impl_->agents.Remove(id);
}

bool NavCrowd::Exists(NavAgentId id) const { return impl_->agents.Contains(id); }

int NavCrowd::Capacity() const { return impl_->room; }

// Counts agents that hold a crowd slot; disabled and off-mesh ones take no room.
bool NavCrowd::IsFull() const { return impl_->placed >= impl_->room; }

bool NavCrowd::IsOnMesh(NavAgentId id) const {
  const Impl::Agent* agent = impl_->agents.Get(id);
  return agent && agent->crowdIndex >= 0;
}

// Setting the current state again does nothing, so a walk goes on undisturbed. Switching off ends
// the walk, and switching on does not resume it.
void NavCrowd::SetEnabled(NavAgentId id, bool enabled) {
  Impl::Agent* agent = impl_->agents.Get(id);
  if (!agent || agent->enabled == enabled) return;
  agent->enabled = enabled;
  if (enabled) {
    impl_->Place(*agent);
  } else {
    impl_->Unplace(*agent);
  }
}

bool NavCrowd::Enabled(NavAgentId id) const {
  const Impl::Agent* agent = impl_->agents.Get(id);
  return agent && agent->enabled;
}

void NavCrowd::Warp(NavAgentId id, Vec3 position) {
  Impl::Agent* agent = impl_->agents.Get(id);
  if (!agent || !Finite(position)) return;
  // The crowd has no teleport; a new slot it is (which is why no crowd index leaves here).
  impl_->Unplace(*agent);
  // A disabled agent only has its position recorded, as Place returns early; it enters the crowd
  // there once enabled.
  agent->position = position;
  impl_->Place(*agent);
}

bool NavCrowd::SetDestination(NavAgentId id, Vec3 target) {
  Impl& impl = *impl_;
  Impl::Agent* agent = impl.agents.Get(id);
  if (!agent || agent->crowdIndex < 0 || !Finite(target)) return false;
  dtPolyRef ref = 0;
  Vec3 nearest{0.0f};
  const dtStatus status =
      impl.mesh.query->findNearestPoly(&target.x, &NavMesh::kSearchExtents.x, &impl.mesh.filter, &ref, &nearest.x);
  if (dtStatusFailed(status) || ref == 0) return false;
  // Stored before the arrival test, so Destination also reports a target the agent need not walk
  // to.
  agent->destination = nearest;
  const Vec3 offset = nearest - agent->position;
  // Already there: with a stopping distance of 2, a target 1.5 m away on the level succeeds at
  // once, and HasDestination is false afterwards.
  if (glm::length(Vec2{offset.x, offset.z}) <= impl.ArrivalDistance(*agent) && std::abs(offset.y) <= agent->settings.height) {
    impl.Halt(*agent);
    return true;
  }
  if (!impl.crowd->requestMoveTarget(agent->crowdIndex, ref, &nearest.x)) return false;
  if (!agent->walking) {
    agent->walking = true;
    impl.UpdateParams(*agent);
  }
  return true;
}

void NavCrowd::Stop(NavAgentId id) {
  if (Impl::Agent* agent = impl_->agents.Get(id)) impl_->Halt(*agent);
}

bool NavCrowd::HasDestination(NavAgentId id) const {
  const Impl::Agent* agent = impl_->agents.Get(id);
  return agent && agent->walking;
}

// The target as snapped to the mesh, kept after arrival or Stop; HasDestination tells whether the
// agent is still on its way.
Vec3 NavCrowd::Destination(NavAgentId id) const {
  const Impl::Agent* agent = impl_->agents.Get(id);
  return agent ? agent->destination : Vec3{0.0f};
}

NavAgentSettings NavCrowd::Settings(NavAgentId id) const {
  const Impl::Agent* agent = impl_->agents.Get(id);
  return agent ? agent->settings : NavAgentSettings{};
}

void NavCrowd::SetSpeed(NavAgentId id, float speed) {
  Impl::Agent* agent = impl_->agents.Get(id);
  if (!agent) return;
  // NaN or infinity keeps the current speed rather than the default.
  agent->settings.speed = NonNegative(speed, agent->settings.speed);
  impl_->UpdateParams(*agent);
}

void NavCrowd::SetAcceleration(NavAgentId id, float acceleration) {
  Impl::Agent* agent = impl_->agents.Get(id);
  if (!agent) return;
  agent->settings.acceleration = NonNegative(acceleration, agent->settings.acceleration);
  impl_->UpdateParams(*agent);
}

// The crowd has no use for the turn rate, so no parameters are sent; the same holds for the
// stopping distance.
void NavCrowd::SetAngularSpeed(NavAgentId id, float degreesPerSecond) {
  if (Impl::Agent* agent = impl_->agents.Get(id)) {
    agent->settings.angularSpeed = NonNegative(degreesPerSecond, agent->settings.angularSpeed);
  }
}

void NavCrowd::SetStoppingDistance(NavAgentId id, float distance) {
  if (Impl::Agent* agent = impl_->agents.Get(id)) {
    agent->settings.stoppingDistance = NonNegative(distance, agent->settings.stoppingDistance);
  }
}

Vec3 NavCrowd::Velocity(NavAgentId id) const {
  const Impl::Agent* agent = impl_->agents.Get(id);
  return agent ? agent->velocity : Vec3{0.0f};
}

// Writes both copies: the crowd steers on from its own at the next step, and Velocity answers from
// the record until then. Standing agents are refused, which keeps their velocity at zero.
void NavCrowd::SetVelocity(NavAgentId id, Vec3 velocity) {
  Impl::Agent* agent = impl_->agents.Get(id);
  if (!agent || !agent->walking || !Finite(velocity)) return;
  dtCrowdAgent* state = impl_->crowd->getEditableAgent(agent->crowdIndex);
  dtVcopy(state->vel, &velocity.x);
  agent->velocity = velocity;
}

Vec3 NavCrowd::Position(NavAgentId id) const {
  const Impl::Agent* agent = impl_->agents.Get(id);
  return agent ? agent->position : Vec3{0.0f};
}

Quat NavCrowd::Rotation(NavAgentId id) const {
  const Impl::Agent* agent = impl_->agents.Get(id);
  return agent ? agent->rotation : Quat{1, 0, 0, 0};
}

void NavCrowd::SetRotation(NavAgentId id, Quat rotation) {
  if (Impl::Agent* agent = impl_->agents.Get(id)) agent->rotation = rotation;
}

void NavCrowd::Update(float dt) {
  // A step of zero, as in a pause, changes nothing: agents keep their last velocity and target.
  if (!std::isfinite(dt) || dt <= 0.0f) return;
  impl_->Update(dt);
}

void NavCrowd::DebugDraw(DebugGeometry& out) const {
  constexpr Color kAgent{1.0f, 0.4f, 0.2f, 1.0f};
  constexpr Color kPath{1.0f, 0.8f, 0.3f, 1.0f};
  constexpr int kSegments = 16;
  impl_->agents.ForEach([&](const Impl::Agent& agent) {
    if (agent.crowdIndex < 0) return;
    // The radius as set, which can be larger than the capped one the crowd uses.
    const float r = agent.settings.radius;
    for (int i = 0; i < kSegments; ++i) {
      const float a0 = 2.0f * std::numbers::pi_v<float> * static_cast<float>(i) / kSegments;
      const float a1 = 2.0f * std::numbers::pi_v<float> * static_cast<float>(i + 1) / kSegments;
      out.AddLine(agent.position + Vec3{r * std::cos(a0), 0, r * std::sin(a0)},
                  agent.position + Vec3{r * std::cos(a1), 0, r * std::sin(a1)}, kAgent);
    }
    if (!agent.walking) return;
    const dtCrowdAgent& state = *impl_->crowd->getAgent(agent.crowdIndex);
    Vec3 from = agent.position;
    // The crowd keeps only the next few corners, so the line may end short of the destination.
    // Corners are packed as three floats: corner 2 starts at index 6.
    for (int c = 0; c < state.ncorners; ++c) {
      const Vec3 corner = ToVec3(&state.cornerVerts[c * 3]);
      out.AddLine(from, corner, kPath);
      from = corner;
    }
  });
}

}  // namespace engine
