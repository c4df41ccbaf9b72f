/*
 * Builds a navmesh and crowd per scene and keeps agent transforms and crowd positions in step.
 * SceneBuilt bakes into a waiting slot, SceneLoaded swaps that in and builds a new crowd on it,
 * and SceneUnloading drops both. Agents stay in the list whether or not there is a crowd, but
 * their ids only hold for the present one, so each change of crowd clears them. Every step then
 * carries moves made by code into the crowd, updates it, and writes the results back.
 */
#include "engine/nav/Navigation.h"

#include <algorithm>
#include <string>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/physics/Collider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/Engine.h"

namespace engine {

namespace {

// While a scene is being built nothing in it is active yet; this is whether it will be.
bool WillBeActive(const Object& object) {
  // One ancestor switched off is enough to keep the object inactive, so the walk goes up to the
  // root.
  for (const Transform* t = &object.GetTransform(); t; t = t->Parent()) {
    if (!t->GetObject().ActiveSelf()) return false;
  }
  return true;
}


// The level's static solid colliders on the surface's layers.
void Gather(const Scene& scene, const NavMeshSurface& surface, NavMeshSource& source) {
  std::vector<Collider*> colliders;
  scene.FindComponents(colliders, true);
  for (const Collider* collider : colliders) {
    const Object& object = collider->GetObject();
    if (collider->IsTrigger() || !collider->EnabledSelf() || !WillBeActive(object)) continue;
    // A collider with a body on its object or above it can move, so it is no part of the static
    // mesh.
    if (object.GetComponentInParent<RigidBody>(true)) continue;
    NavSurface kind;
    // Floor is tested first, so a layer named in both masks counts as walkable.
    if (surface.FloorLayers().Contains(object.Layer())) {
      kind = NavSurface::Walkable;
    } else if (surface.ObstacleLayers().Contains(object.Layer())) {
      kind = NavSurface::Obstacle;
    } else {
      continue;
    }
    const Mat4& toWorld = object.GetTransform().LocalToWorld();
    if (const auto* meshCollider = dynamic_cast<const MeshCollider*>(collider)) {
      if (const Mesh* mesh = meshCollider->GetMesh()) {
        // The offset is applied in the object's frame, before toWorld: with a scale of 2, a centre
        // of (0, 1, 0) ends up 2 units from the object's origin.
        source.AddTriangles(mesh->Vertices(), mesh->AllIndices(), glm::translate(toWorld, collider->Center()), kind);
      }
      continue;
    }
    // Other shapes are baked as their local box: an upright capsule of radius 0.5 and height 2
    // counts as 1 x 2 x 1.
    Vec3 centre;
    Vec3 size;
    collider->LocalBounds(centre, size);
    source.AddBox(toWorld, centre, size, kind);
  }
}

}  // namespace

Navigation::Navigation(Engine& engine) : log_(engine.GetLog()) {}

Navigation::~Navigation() = default;

void Navigation::DebugDraw(DebugGeometry& out) const {
  if (mesh_) mesh_->DebugDraw(out);
  if (crowd_) crowd_->DebugDraw(out);
}

void Navigation::SceneBuilt(Scene& scene) {
  baked_.reset();
  // Set before the early return below, so that loading a scene without a surface still replaces
  // the previous mesh, with none.
  bakedScene_ = &scene;
  std::vector<NavMeshSurface*> surfaces;
  scene.FindComponents(surfaces, true);
  std::erase_if(surfaces, [](const NavMeshSurface* s) { return !s->EnabledSelf() || !WillBeActive(s->GetObject()); });
  if (surfaces.empty()) return;
  const NavMeshSurface& surface = *surfaces.front();
  const std::string where = scene.Name() + ": " + surface.GetObject().Path() + ": NavMeshSurface: ";
  if (surfaces.size() > 1) {
    throw LoadError(where + "a scene has one navmesh; " + surfaces[1]->GetObject().Path() + " has a second surface");
  }
  NavMeshSource source;
  Gather(scene, surface, source);
  std::string error;
  baked_ = NavMesh::Bake(source, surface.Settings(), error);
  if (!baked_) throw LoadError(where + error);
  bakedCapacity_ = surface.MaxAgents();
}

void Navigation::SceneLoaded(Scene& scene) {
  if (&scene != bakedScene_) return;
  // Ids of the old crowd mean nothing to the new one.
  for (NavMeshAgent* agent : agents_) agent->id_ = {};
  // The crowd was built on the mesh, so it is destroyed before the mesh is replaced.
  crowd_.reset();
  mesh_ = std::move(baked_);
  meshScene_ = &scene;
  bakedScene_ = nullptr;
  if (!mesh_) return;
  crowd_ = std::make_unique<NavCrowd>(*mesh_, bakedCapacity_);
  for (NavMeshAgent* agent : agents_) Place(*agent);
}

void Navigation::SceneUnloading(Scene& scene) {
  // If the next scene has already loaded, the mesh belongs to that one and must survive the old
  // scene's unloading.
  if (&scene != meshScene_) return;
  for (NavMeshAgent* agent : agents_) agent->id_ = {};
  crowd_.reset();
  mesh_.reset();
  meshScene_ = nullptr;
}

void Navigation::Add(NavMeshAgent& agent) {
  agent.navigation_ = this;
  if (agent.listIndex_ < 0) {
    agent.listIndex_ = static_cast<int>(agents_.size());
    agents_.push_back(&agent);
  }
  // Without a crowd the agent is only listed; SceneLoaded places it once there is one.
  if (crowd_) Place(agent);
}

void Navigation::Remove(NavMeshAgent& agent) {
  if (crowd_) crowd_->RemoveAgent(agent.id_);
  agent.id_ = {};
  if (agent.listIndex_ < 0) return;
  const auto index = static_cast<std::size_t>(agent.listIndex_);
  // The last agent fills the gap and takes over its index: removing 1 of 0..3 moves agent 3 to
  // slot 1. If the agent is itself the last, this writes its own index back, which is why -1 is
  // set only at the end.
  agents_[index] = agents_.back();
  agents_[index]->listIndex_ = agent.listIndex_;
  agents_.pop_back();
  agent.listIndex_ = -1;
}

void Navigation::Place(NavMeshAgent& agent) {
  crowd_->RemoveAgent(agent.id_);
  const Transform& t = agent.GetTransform();
  // Read before adding: the agent that takes the last slot also leaves the crowd full, yet it did
  // get in.
  const bool full = crowd_->IsFull();
  agent.id_ = crowd_->AddAgent(t.Position(), t.Rotation(), agent.Settings());
  if (full) {
    log_.Warning(agent.GetObject().Path() + ": NavMeshAgent: the crowd is full (" + std::to_string(crowd_->Capacity()) +
                 " agents, NavMeshSurface._maxAgents); it stays where it is");
    return;
  }
  agent.syncedVersion_ = t.Version();
  if (!crowd_->IsOnMesh(agent.id_)) {
    log_.Warning(agent.GetObject().Path() + ": NavMeshAgent: not on the navmesh; it stays where it is");
  }
}

void Navigation::AnimationStep(float dt) {
  if (!crowd_) return;
  for (NavMeshAgent* agent : agents_) {
    const Transform& t = agent->GetTransform();
    if (t.Version() == agent->syncedVersion_) continue;
    // Code moved the object: the agent goes with it. A turn alone keeps the path.
    if (!SamePoint(t.Position(), crowd_->Position(agent->id_))) crowd_->Warp(agent->id_, t.Position());
    crowd_->SetRotation(agent->id_, t.Rotation());
  }
  crowd_->Update(dt);
  for (NavMeshAgent* agent : agents_) {
    Transform& t = agent->GetTransform();
    if (crowd_->IsOnMesh(agent->id_)) {
      const Vec3 position = crowd_->Position(agent->id_);
      const Quat rotation = crowd_->Rotation(agent->id_);
      if (!SamePoint(position, t.Position()) || !SameRotation(rotation, t.Rotation())) {
        t.SetPositionAndRotation(position, rotation);
      }
    }
    // Recorded after the write above, so that the next step does not mistake the crowd's own move
    // for one made by code.
    agent->syncedVersion_ = t.Version();
  }
}

}  // namespace engine
