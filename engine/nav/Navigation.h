#pragma once
// The navigation system: bakes the navmesh of each scene as it loads (from its NavMeshSurface
// and static colliders; a fault refuses the scene) and moves the NavMeshAgent components over
// it. Agents move at frame step 6, with the animators: after the per-frame updates and the
// routines, before the late updates.

#include <memory>
#include <vector>

#include "engine/core/DebugGeometry.h"
#include "engine/nav/NavCrowd.h"
#include "engine/nav/NavMesh.h"
#include "engine/scene/System.h"

namespace engine {

class Engine;
class Log;
class NavMeshAgent;
class Scene;

class Navigation final : public System {
 public:
  explicit Navigation(Engine& engine);
  ~Navigation() override;

  // The active scene's navmesh, if it has one.
  const NavMesh* Mesh() const { return mesh_.get(); }
  NavCrowd* Crowd() { return crowd_.get(); }
  void DebugDraw(DebugGeometry& out) const;

  void SceneBuilt(Scene& scene) override;
  void SceneLoaded(Scene& scene) override;
  void SceneUnloading(Scene& scene) override;
  void AnimationStep(float dt) override;

 private:
  friend class NavMeshAgent;

  void Add(NavMeshAgent& agent);
  void Remove(NavMeshAgent& agent);
  void Place(NavMeshAgent& agent);

  Log& log_;
  std::unique_ptr<NavMesh> mesh_;
  std::unique_ptr<NavCrowd> crowd_;
  const Scene* meshScene_ = nullptr;
  std::unique_ptr<NavMesh> baked_;  // for the scene being built, until it loads
  const Scene* bakedScene_ = nullptr;
  int bakedCapacity_ = NavCrowd::kDefaultCapacity;
  std::vector<NavMeshAgent*> agents_;  // switched on
};

}  // namespace engine
