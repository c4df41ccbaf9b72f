#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/physics/RayFan.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/scene/Component.h"

namespace engine {
class Collider;
class Physics;
}  // namespace engine

namespace game {

// What one ray of the cone's fan found.
struct ViewCastInfo {
  bool IsDetected = false;   // it met an obstacle within the view radius
  engine::Vec3 Point{0.0f};  // world: the hit point, or the point at full radius
  float Distance = 0.0f;     // the hit's distance, or the view radius
  float Angle = 0.0f;        // the ray's global yaw, degrees
};

// What one edge search found: its last sample on either side of the edge, each the zero
// vector when the search never produced it.
struct EdgeInfo {
  engine::Vec3 MinPoint{0.0f};
  engine::Vec3 MaxPoint{0.0f};
};

// A guard's vision cone. On its own period it searches the guard's surroundings for targets
// (the hero and freed prisoners): whatever lies within the view radius, strictly inside the
// view angle and not behind an obstacle; the guard's states read the result. After the
// per-frame updates, on its own timer, it rebuilds the flat fan drawn on the floor that shows
// how far the guard sees each way, cut short by walls.
//
// Its rays start at the guard's origin, at floor height: the level's floor stays off the
// obstacle mask (a load error otherwise), and obstacle boxes reach below the floor, so that a
// ray grazing the floor meets a wall's side rather than slipping under it.
class FieldOfView : public engine::Component {
 public:
  // Content beyond these is refused at load: a fan of more rays, or a longer edge search,
  // would cost a frame's budget for nothing a player can see.
  static constexpr int kMaxRays = 720;
  static constexpr int kMaxEdgeIterations = 16;

  static void Describe(engine::Fields<FieldOfView>& f) {
    f.Field("_viewRadius", &FieldOfView::_viewRadius)
        .Field("_viewAngle", &FieldOfView::_viewAngle)
        .Field("_meshFilter", &FieldOfView::_meshFilter)
        .Field("_targetMask", &FieldOfView::_targetMask)
        .Field("_obstacleMask", &FieldOfView::_obstacleMask)
        .Field("_meshResolution", &FieldOfView::_meshResolution)
        .Field("_edgeResolveIterations", &FieldOfView::_edgeResolveIterations)
        .Field("_edgeDistanceThreshold", &FieldOfView::_edgeDistanceThreshold)
        .Field("_delayToDetectTarget", &FieldOfView::_delayToDetectTarget)
        .Field("_delayToDrawMesh", &FieldOfView::_delayToDrawMesh);
  }

  // The visible target of the latest search (its collider's node), nullptr for none. Until the
  // first search, one delay after start, there is none.
  engine::Transform* GetTarget() const;
  // Whether the latest search found the hero within the view radius, whatever the angle and
  // the walls.
  bool IsPlayerInViewRadius() const { return _isInRadius; }
  float ViewRadius() const { return _viewRadius; }
  float ViewAngle() const { return _viewAngle; }

  // The floor direction of a yaw; unless isGlobal, the guard's own yaw is added first.
  engine::Vec3 DirectionFromAngle(float angleInDegree, bool isGlobal) const;

  // One target search.
  void FindVisibleTargets();
  // One rebuild of the fan.
  void DrawFieldOfView();
  // One ray of the fan at a global yaw.
  ViewCastInfo ViewCast(float globalAngle) const;
  // Bisects between two neighbouring rays for the edge between them.
  EdgeInfo FindEgde(ViewCastInfo minViewCast, ViewCastInfo maxViewCast) const;

  // "View Mesh", made at start; empty until the first rebuild.
  const engine::Mesh* ViewMesh() const { return _viewMesh.get(); }
  // The steps of a fan: viewAngle × meshResolution rounded to the nearest whole number, ties
  // to the even one; the fan casts one ray more than that.
  static int StepCount(float viewAngle, float meshResolution);

  void CheckFields(engine::FieldCheck& check) override;
  void OnStart() override;
  // The mesh throttle.
  void OnLateUpdate() override;
  // "target" (the target's name, or null) and "inRadius", as of the latest search.
  void DumpState(engine::DumpWriter& out) const override;

 private:
  // An edge search of the fan: between rays ray - 1 and ray, answered at once (info) or by
  // the ray of samples_ at sample.
  struct Edge {
    std::size_t ray = 0;
    int sample = -1;
    EdgeInfo info;
  };

  engine::Routine FindTargetsWithDelay(float delay);
  // The rays at the angles of casts, cast at once: from one point, none depends on another.
  void ViewCasts(std::span<ViewCastInfo> casts) const;
  bool SeparatedByEdge(const ViewCastInfo& oldViewCast, const ViewCastInfo& newViewCast) const;
  // The angle of the one ray an edge search comes to when every sample surely lands on the
  // high side; nothing when the search must look.
  std::optional<float> SureEdgeSample(const ViewCastInfo& minViewCast, const ViewCastInfo& maxViewCast) const;
  float OwnYaw() const;
  void CheckObstacleMask(engine::FieldCheck& check) const;
  void TraceSight() const;
  void BuildMesh();

  float _viewRadius = 0.0f;
  float _viewAngle = 0.0f;
  engine::Handle<engine::MeshFilter> _meshFilter;
  std::shared_ptr<engine::Mesh> _viewMesh;
  engine::LayerMask _targetMask;
  engine::LayerMask _obstacleMask;
  float _meshResolution = 0.0f;
  int _edgeResolveIterations = 0;
  float _edgeDistanceThreshold = 0.0f;
  float _delayToDetectTarget = 0.0f;
  engine::Handle<engine::Object> _target;
  bool _isInRadius = false;
  float _delayToDrawMesh = 0.0f;
  float _timer = 0.0f;

  const engine::Physics* physics_ = nullptr;
  // Every ray of the fan starts at the guard: the walls they may meet are gathered once.
  mutable engine::RayFan fan_;
  mutable std::vector<engine::FanRay> rays_;
  std::vector<ViewCastInfo> casts_;
  std::vector<Edge> edges_;
  std::vector<ViewCastInfo> samples_;
  // Scratch space kept from one search or rebuild to the next, so that neither allocates.
  std::vector<engine::Collider*> found_;
  std::vector<engine::Vec3> points_;
  std::vector<engine::Vec3> vertices_;
  std::vector<std::uint32_t> triangles_;
};

}  // namespace game
