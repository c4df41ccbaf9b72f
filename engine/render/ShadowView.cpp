#include "engine/render/ShadowView.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/render/CameraView.h"

namespace engine {

namespace {

// The corners of the camera's view volume out to a distance: near plane first (bottom-left,
// bottom-right, top-right, top-left), then the far one in the same order.
std::array<Vec3, 8> ViewCorners(const CameraView& camera, float distance) {
  const CameraView::Lens& lens = camera.GetLens();
  const float tanV = std::tan(glm::radians(lens.verticalFov) * 0.5f);
  const float tanH = tanV * camera.Aspect();
  const float depths[2] = {lens.nearClip, std::clamp(distance, lens.nearClip * 1.001f, lens.farClip)};
  const Vec2 signs[4] = {{-1.0f, -1.0f}, {1.0f, -1.0f}, {1.0f, 1.0f}, {-1.0f, 1.0f}};
  std::array<Vec3, 8> corners{};
  for (int d = 0; d < 2; ++d) {
    for (int i = 0; i < 4; ++i) {
      const float z = depths[d];
      corners[static_cast<std::size_t>(d * 4 + i)] = camera.Position() + camera.Forward() * z +
                                                     camera.Right() * (signs[i].x * tanH * z) +
                                                     camera.Up() * (signs[i].y * tanV * z);
    }
  }
  return corners;
}

// Points found in a frame, without touching the heap: twelve edges give at most 24.
struct Points {
  std::array<Vec3, 24> at{};
  std::size_t count = 0;
  void Add(Vec3 p) { at[count++] = p; }
};

// Adds the ends of the part of the segment a-b that lies between two heights.
void AddWithinHeights(Vec3 a, Vec3 b, float low, float high, Points& points) {
  float t0 = 0.0f, t1 = 1.0f;
  const float dy = b.y - a.y;
  if (std::abs(dy) < 1e-6f) {
    if (a.y < low || a.y > high) return;
  } else {
    float tLow = (low - a.y) / dy, tHigh = (high - a.y) / dy;
    if (tLow > tHigh) std::swap(tLow, tHigh);
    t0 = std::max(t0, tLow);
    t1 = std::min(t1, tHigh);
    if (t0 > t1) return;
  }
  points.Add(a + (b - a) * t0);
  points.Add(a + (b - a) * t1);
}

}  // namespace

ShadowView ShadowView::Fit(const CameraView& camera, Vec3 sunDirection, const Settings& settings) {
  ShadowView s;
  const std::array<Vec3, 8> c = ViewCorners(camera, settings.distance);
  // The twelve edges of the view volume, clipped to the band the receivers stand in, bound
  // what the camera sees of that band: it is the meeting of two convex shapes.
  Points points;
  for (int i = 0; i < 4; ++i) {
    const auto a = static_cast<std::size_t>(i), b = static_cast<std::size_t>((i + 1) % 4);
    AddWithinHeights(c[a], c[b], settings.groundY, settings.topY, points);
    AddWithinHeights(c[a + 4], c[b + 4], settings.groundY, settings.topY, points);
    AddWithinHeights(c[a], c[a + 4], settings.groundY, settings.topY, points);
  }
  if (points.count == 0) points.Add(camera.Position());

  Vec3 forward = NormalizedOrZero(sunDirection);
  if (forward == Vec3{0.0f}) forward = -kUp;
  const Vec3 hint = std::abs(forward.y) > 0.99f ? kForward : kUp;
  const Vec3 right = glm::normalize(glm::cross(hint, forward));
  const Vec3 up = glm::cross(forward, right);
  // The sun's axes are the rows: a left-handed frame like the camera's.
  s.view_ = Mat4{1.0f};
  for (int k = 0; k < 3; ++k) {
    s.view_[k][0] = right[k];
    s.view_[k][1] = up[k];
    s.view_[k][2] = forward[k];
  }

  Vec3 lo{1e30f}, hi{-1e30f};
  for (std::size_t i = 0; i < points.count; ++i) {
    const Vec3 q{s.view_ * Vec4{points.at[i], 1.0f}};
    lo = glm::min(lo, q);
    hi = glm::max(hi, q);
  }
  // A square box of a size that only changes by half metres, its corner on whole texels.
  const int size = std::max(settings.mapSize, 1);
  const float extent = std::max(std::ceil(std::max(hi.x - lo.x, hi.y - lo.y) * 2.0f + 0.01f) * 0.5f, 0.5f);
  s.texel_ = extent / static_cast<float>(size);
  const Vec2 centre{(lo.x + hi.x) * 0.5f, (lo.y + hi.y) * 0.5f};
  s.min_.x = std::floor((centre.x - extent * 0.5f) / s.texel_) * s.texel_;
  s.min_.y = std::floor((centre.y - extent * 0.5f) / s.texel_) * s.texel_;
  s.max_.x = s.min_.x + extent;
  s.max_.y = s.min_.y + extent;
  s.min_.z = lo.z - settings.casterReach;
  s.max_.z = hi.z + 0.5f;

  const Mat4 projection = glm::orthoLH_NO(s.min_.x, s.max_.x, s.min_.y, s.max_.y, s.min_.z, s.max_.z);
  s.viewProjection_ = projection * s.view_;
  Mat4 bias{0.5f};
  bias[3] = Vec4{0.5f, 0.5f, 0.5f, 1.0f};
  s.worldToMap_ = bias * s.viewProjection_;
  return s;
}

bool ShadowView::MayCast(Vec3 centre, float radius) const {
  const Vec3 q{view_ * Vec4{centre, 1.0f}};
  return q.x + radius >= min_.x && q.x - radius <= max_.x && q.y + radius >= min_.y && q.y - radius <= max_.y &&
         q.z + radius >= min_.z && q.z - radius <= max_.z;
}

}  // namespace engine
