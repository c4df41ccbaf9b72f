#include "engine/render/CameraView.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

namespace engine {

CameraView::CameraView() { Rebuild(); }

void CameraView::SetPose(Vec3 position, Quat rotation) {
  position_ = position;
  rotation_ = glm::normalize(rotation);
  Rebuild();
}

void CameraView::SetLens(const Lens& lens) {
  lens_.verticalFov = std::clamp(lens.verticalFov, 1.0f, 179.0f);
  lens_.nearClip = std::max(lens.nearClip, 1e-4f);
  lens_.farClip = std::max(lens.farClip, lens_.nearClip * 1.001f);
  Rebuild();
}

void CameraView::SetViewport(int width, int height) {
  width_ = std::max(width, 1);
  height_ = std::max(height, 1);
  Rebuild();
}

Vec3 CameraView::WorldToScreenPoint(Vec3 world) const {
  const Vec4 clip = viewProjection_ * Vec4{world, 1.0f};
  const float depth = glm::dot(world - position_, Forward());
  float w = clip.w;
  if (std::abs(w) < 1e-6f) w = std::signbit(w) ? -1e-6f : 1e-6f;
  const float x = (clip.x / w * 0.5f + 0.5f) * static_cast<float>(width_);
  const float y = (clip.y / w * 0.5f + 0.5f) * static_cast<float>(height_);
  return {x, y, depth};
}

std::array<Plane, 6> CameraView::Planes() const { return planes_; }

bool CameraView::SeesSphere(Vec3 centre, float radius) const {
  return std::all_of(planes_.begin(), planes_.end(),
                     [&](const Plane& p) { return p.GetDistanceToPoint(centre) >= -radius; });
}

void CameraView::Rebuild() {
  // The camera's rotated axes are the rows of the view matrix: view space is +X right,
  // +Y up and +Z forward, a left-handed frame like the world's.
  const glm::mat3 axes = glm::transpose(glm::mat3_cast(rotation_));
  view_ = Mat4{axes};
  view_[3] = Vec4{-(axes * position_), 1.0f};
  projection_ = glm::perspectiveLH_NO(glm::radians(lens_.verticalFov), Aspect(), lens_.nearClip, lens_.farClip);
  viewProjection_ = projection_ * view_;

  // The planes come straight from the lens rather than from the matrix, which keeps the far
  // plane exact in float. Side planes pass through the camera; normals are in view space here.
  const float tanV = std::tan(glm::radians(lens_.verticalFov) * 0.5f);
  const float tanH = tanV * Aspect();
  const Vec3 sides[4] = {{1.0f, 0.0f, tanH}, {-1.0f, 0.0f, tanH}, {0.0f, 1.0f, tanV}, {0.0f, -1.0f, tanV}};
  for (int i = 0; i < 4; ++i) {
    planes_[static_cast<std::size_t>(i)] = Plane::FromPointNormal(position_, rotation_ * sides[i]);
  }
  const Vec3 forward = Forward();
  planes_[kNearPlane] = Plane::FromPointNormal(position_ + forward * lens_.nearClip, forward);
  planes_[kFarPlane] = Plane::FromPointNormal(position_ + forward * lens_.farClip, -forward);
}

}  // namespace engine
