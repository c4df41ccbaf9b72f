#pragma once

#include "engine/core/Math.h"

namespace engine {

class CameraView;

// What the sun's shadow map covers this frame: an orthographic view along the sunlight that
// holds every point the camera sees between the ground and the height of the tallest things
// that stand on it, out to a distance from the camera. Pure maths, so the fit is tested
// without a GL context.
//
// The box keeps its size while the camera only moves, and its corner snaps to whole texels, so
// shadow edges stay put instead of crawling as the camera follows the hero.
class ShadowView {
 public:
  struct Settings {
    int mapSize = 1024;           // texels on a side
    float distance = 60.0f;       // metres from the camera along its view
    float groundY = -0.5f;        // the lowest receivers: the floor and a little below
    float topY = 4.0f;            // the highest receivers
    float casterReach = 30.0f;    // metres towards the sun beyond the receivers where casters still count
  };

  // Fits the box to what the camera sees, with the sunlight travelling along sunDirection.
  static ShadowView Fit(const CameraView& camera, Vec3 sunDirection, const Settings& settings);

  // World to the map: x and y in 0..1 across it, z the depth 0..1 from the sun's side.
  const Mat4& WorldToMap() const { return worldToMap_; }
  // World to clip space of the shadow pass (GL's -1..1 depth).
  const Mat4& ViewProjection() const { return viewProjection_; }
  // The width of one texel in metres.
  float TexelSize() const { return texel_; }
  // Whether a sphere can throw a shadow onto what the box holds.
  bool MayCast(Vec3 centre, float radius) const;

 private:
  Mat4 view_{1.0f};
  Mat4 viewProjection_{1.0f};
  Mat4 worldToMap_{1.0f};
  Vec3 min_{0.0f};  // the box in the sun's view space
  Vec3 max_{0.0f};
  float texel_ = 1.0f;
};

}  // namespace engine
