#include "game/enemies/FieldOfView.h"

#include <cmath>
#include <optional>
#include <string>

#include "engine/nav/NavMeshSurface.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/scene/DumpWriter.h"
#include "engine/scene/Engine.h"
#include "game/level/PlayerInteractions.h"
#include "game/ui/Helper.h"

namespace game {

namespace {

bool IsZero(engine::Vec3 v) { return engine::SamePoint(v, engine::Vec3{0.0f}); }

// Within this of each other two ends of rays would not count as one point whatever the
// rounding: ten times the distance below which points count as equal, and far above the
// rounding of a level's coordinates.
constexpr float kSurelyApart = 1e-3f;

}  // namespace

engine::Transform* FieldOfView::GetTarget() const {
  engine::Object* target = _target.Get();
  return target ? &target->GetTransform() : nullptr;
}

engine::Vec3 FieldOfView::DirectionFromAngle(float angleInDegree, bool isGlobal) const {
  if (!isGlobal) angleInDegree += OwnYaw();
  const float a = glm::radians(angleInDegree);
  return {std::sin(a), 0.0f, std::cos(a)};
}

int FieldOfView::StepCount(float viewAngle, float meshResolution) {
  const float steps = viewAngle * meshResolution;
  // Far beyond any fan, and beyond what an int holds, is simply too many.
  if (!(std::abs(steps) < 1e9f)) return steps > 0.0f ? kMaxRays + 1 : 0;
  return engine::RoundToInt(steps);
}

void FieldOfView::CheckFields(engine::FieldCheck& check) {
  if (!(_viewRadius > 0.0f)) check.Fail("_viewRadius", "must be above 0");
  if (!(_viewAngle >= 0.0f && _viewAngle <= 360.0f)) check.Fail("_viewAngle", "must be within 0 to 360 degrees");
  if (const int steps = StepCount(_viewAngle, _meshResolution); steps > kMaxRays)
    check.Fail("_meshResolution", "gives a fan of " + std::to_string(steps) + " steps (view angle × resolution); at most " +
                                      std::to_string(kMaxRays));
  if (_edgeResolveIterations > kMaxEdgeIterations)
    check.Fail("_edgeResolveIterations", "at most " + std::to_string(kMaxEdgeIterations) + ", got " +
                                             std::to_string(_edgeResolveIterations));
  if (!_meshFilter) check.Fail("_meshFilter", "names no MeshFilter to show the cone");
  CheckObstacleMask(check);
}

void FieldOfView::CheckObstacleMask(engine::FieldCheck& check) const {
  // Rays run at floor height: with the floor among the obstacles every ray would stop at the
  // seams of the floor it starts on.
  const engine::NavMeshSurface* surface = GetObject().GetScene().FindComponent<engine::NavMeshSurface>(true);
  if (!surface) return;
  for (int layer = 0; layer < 32; ++layer) {
    if (!_obstacleMask.Contains(layer) || !surface->FloorLayers().Contains(layer)) continue;
    const std::string_view name = GetEngine().LayerName(layer);
    check.Fail("_obstacleMask", "holds the layer " + (name.empty() ? std::to_string(layer) : std::string(name)) +
                                    ", which the level's floor is on: rays at floor height would stop at the floor");
    return;
  }
}

void FieldOfView::OnStart() {
  physics_ = GetEngine().GetSystem<engine::Physics>();
  _viewMesh = std::make_shared<engine::Mesh>("View Mesh");
  _viewMesh->SetDynamic(true);
  if (engine::MeshFilter* filter = _meshFilter.Get()) filter->SetMesh(_viewMesh);
  StartRoutine(FindTargetsWithDelay(_delayToDetectTarget));
}

engine::Routine FieldOfView::FindTargetsWithDelay(float delay) {
  const engine::WaitForSeconds& wait = Helper::GetWait(delay);
  while (true) {
    co_await wait;
    FindVisibleTargets();
  }
}

void FieldOfView::FindVisibleTargets() {
  const engine::Object* before = _target.Get();
  const bool wasInRadius = _isInRadius;
  _isInRadius = false;
  _target = {};
  if (physics_) {
    const engine::Vec3 position = GetTransform().Position();
    const engine::Vec3 forward = GetTransform().Forward();
    physics_->OverlapSphere(position, _viewRadius, _targetMask, found_);
    // A later qualifying collider replaces an earlier one: the last visible one in the
    // query's order wins.
    for (const engine::Collider* collider : found_) {
      engine::Object& t = collider->GetObject();
      if (t.GetComponent<PlayerInteractions>()) _isInRadius = true;
      const engine::Vec3 toTarget = t.GetTransform().Position() - position;
      const engine::Vec3 direction = engine::NormalizedOrZero(toTarget);
      if (!(engine::AngleBetween(direction, forward) < _viewAngle * 0.5f)) continue;
      if (!physics_->Raycast(position, direction, glm::length(toTarget), _obstacleMask)) _target = engine::HandleTo(&t);
    }
  }
  if (_target.Get() != before || _isInRadius != wasInRadius) TraceSight();
}

void FieldOfView::TraceSight() const {
  engine::Trace& trace = GetEngine().GetTrace();
  if (!trace.On()) return;
  const engine::Object* target = _target.Get();
  trace.Write("sight", {{"object", GetObject().Name()},
                        {"target", target ? nlohmann::ordered_json(target->Name()) : nlohmann::ordered_json(nullptr)},
                        {"inRadius", _isInRadius}});
}

void FieldOfView::OnLateUpdate() {
  _timer += GetEngine().GetTime().DeltaTime();
  if (_timer > _delayToDrawMesh) {
    _timer = 0.0f;
    DrawFieldOfView();
  }
}

void FieldOfView::DrawFieldOfView() {
  const int stepCount = StepCount(_viewAngle, _meshResolution);
  if (stepCount < 1) return;
  const float stepAngleSize = _viewAngle / static_cast<float>(stepCount);
  const float yaw = OwnYaw();
  // The n + 1 rays, cast at once, then the edge searches between neighbours that are apart:
  // those that come to one ray have it cast at once too, and the points follow in the fan's
  // order. Ray for ray the same as casting each in turn.
  casts_.resize(static_cast<std::size_t>(stepCount) + 1);
  for (int i = 0; i <= stepCount; ++i)
    casts_[static_cast<std::size_t>(i)].Angle = yaw - _viewAngle * 0.5f + stepAngleSize * static_cast<float>(i);
  ViewCasts(casts_);
  edges_.clear();
  samples_.clear();
  for (std::size_t i = 1; i < casts_.size(); ++i) {
    if (!SeparatedByEdge(casts_[i - 1], casts_[i])) continue;
    Edge edge;
    edge.ray = i;
    if (_edgeResolveIterations > 0) {
      if (const std::optional<float> angle = SureEdgeSample(casts_[i - 1], casts_[i])) {
        edge.sample = static_cast<int>(samples_.size());
        samples_.push_back(ViewCastInfo{false, engine::Vec3{0.0f}, 0.0f, *angle});
      } else {
        edge.info = FindEgde(casts_[i - 1], casts_[i]);
      }
    }
    edges_.push_back(edge);
  }
  ViewCasts(samples_);

  points_.clear();
  std::size_t next = 0;
  for (std::size_t i = 0; i < casts_.size(); ++i) {
    if (next < edges_.size() && edges_[next].ray == i) {
      const Edge& edge = edges_[next++];
      const EdgeInfo info =
          edge.sample >= 0 ? EdgeInfo{engine::Vec3{0.0f}, samples_[static_cast<std::size_t>(edge.sample)].Point} : edge.info;
      if (!IsZero(info.MinPoint)) points_.push_back(info.MinPoint);
      if (!IsZero(info.MaxPoint)) points_.push_back(info.MaxPoint);
    }
    points_.push_back(casts_[i].Point);
  }
  BuildMesh();
}

bool FieldOfView::SeparatedByEdge(const ViewCastInfo& oldViewCast, const ViewCastInfo& newViewCast) const {
  // Both tests compare the rays' ends, not whether they met anything.
  const bool edgeDistanceThresholdExceeded = std::abs(oldViewCast.Distance - newViewCast.Distance) > _edgeDistanceThreshold;
  return !engine::SamePoint(oldViewCast.Point, newViewCast.Point) || edgeDistanceThresholdExceeded;
}

void FieldOfView::BuildMesh() {
  // The fan runs from the cone's left border to its right, vertex 0 its apex.
  const engine::Mat4 toLocal = GetTransform().WorldToLocal();
  const std::size_t vertexCount = points_.size() + 1;
  vertices_.resize(vertexCount);
  vertices_[0] = engine::Vec3{0.0f};
  for (std::size_t i = 0; i + 1 < vertexCount; ++i) vertices_[i + 1] = engine::Vec3(toLocal * engine::Vec4(points_[i], 1.0f));
  triangles_.resize((vertexCount - 2) * 3);
  for (std::size_t i = 0; i + 2 < vertexCount; ++i) {
    triangles_[i * 3] = 0;
    triangles_[i * 3 + 1] = static_cast<std::uint32_t>(i + 1);
    triangles_[i * 3 + 2] = static_cast<std::uint32_t>(i + 2);
  }
  _viewMesh->Clear();
  _viewMesh->SetVertices(vertices_);
  _viewMesh->SetTriangles(triangles_);
  _viewMesh->RecalculateNormals();
}

ViewCastInfo FieldOfView::ViewCast(float globalAngle) const {
  ViewCastInfo cast{false, engine::Vec3{0.0f}, 0.0f, globalAngle};
  ViewCasts(std::span<ViewCastInfo>(&cast, 1));
  return cast;
}

void FieldOfView::ViewCasts(std::span<ViewCastInfo> casts) const {
  const engine::Vec3 position = GetTransform().Position();
  rays_.resize(casts.size());
  for (std::size_t i = 0; i < casts.size(); ++i) rays_[i].direction = DirectionFromAngle(casts[i].Angle, true);
  if (physics_) {
    physics_->CastFan(fan_, position, _viewRadius, _obstacleMask, rays_);
  } else {
    for (engine::FanRay& ray : rays_) ray.met = false;
  }
  for (std::size_t i = 0; i < casts.size(); ++i) {
    const engine::FanRay& ray = rays_[i];
    casts[i] = ray.met ? ViewCastInfo{true, ray.point, ray.distance, casts[i].Angle}
                       : ViewCastInfo{false, position + ray.direction * _viewRadius, _viewRadius, casts[i].Angle};
  }
}

EdgeInfo FieldOfView::FindEgde(ViewCastInfo minViewCast, ViewCastInfo maxViewCast) const {
  EdgeInfo edge;
  if (_edgeResolveIterations <= 0) return edge;
  if (const std::optional<float> angle = SureEdgeSample(minViewCast, maxViewCast)) {
    edge.MaxPoint = ViewCast(*angle).Point;
    return edge;
  }
  float minAngle = minViewCast.Angle;
  float maxAngle = maxViewCast.Angle;
  for (int i = 0; i < _edgeResolveIterations; ++i) {
    const float angle = (minAngle + maxAngle) * 0.5f;
    const ViewCastInfo newViewCast = ViewCast(angle);
    const bool edgeDistanceThresholdExceeded =
        std::abs(minViewCast.Distance - newViewCast.Distance) > _edgeDistanceThreshold;
    if (engine::SamePoint(newViewCast.Point, minViewCast.Point) && !edgeDistanceThresholdExceeded) {
      minAngle = angle;
      edge.MinPoint = newViewCast.Point;
    } else {
      maxAngle = angle;
      edge.MaxPoint = newViewCast.Point;
    }
  }
  return edge;
}

std::optional<float> FieldOfView::SureEdgeSample(const ViewCastInfo& minViewCast, const ViewCastInfo& maxViewCast) const {
  // A sample whose end is surely apart from the low ray's end lies on the high side, and only
  // the last sample of the high side is kept. The samples close in on the low ray, so when even
  // the last one is surely apart, every one lands on the high side: the search comes to one
  // ray at the last angle, with the same answer. A sample at angle δ from the low ray ends at
  // least its distance × sin δ from the low ray's end.
  const float minAngle = minViewCast.Angle;
  float lastAngle = maxViewCast.Angle;
  for (int i = 0; i < _edgeResolveIterations; ++i) lastAngle = (minAngle + lastAngle) * 0.5f;
  if (minViewCast.Distance * std::sin(glm::radians(std::abs(lastAngle - minAngle))) > kSurelyApart) return lastAngle;
  return std::nullopt;
}

float FieldOfView::OwnYaw() const { return GetTransform().EulerAngles().y; }

void FieldOfView::DumpState(engine::DumpWriter& out) const {
  if (const engine::Object* target = _target.Get()) {
    out.String("target", target->Name());
  } else {
    out.Null("target");
  }
  out.Bool("inRadius", _isInRadius);
}

}  // namespace game
