#pragma once

#include <array>

#include "engine/core/Math.h"
#include "engine/render/Plane.h"

namespace engine {

// What a perspective camera sees: its pose, lens and the pixel size of the screen it draws
// to. Looks along its own +Z with +Y up and +X to the right of the picture. Pure maths, so
// world-to-screen and the view planes work without a GL context.
class CameraView {
 public:
  struct Lens {
    float verticalFov = 60.0f;  // degrees, top to bottom edge of the picture, 1..179
    float nearClip = 0.3f;      // world units, above 0
    float farClip = 1000.0f;    // world units, beyond nearClip
  };

  // The view planes in this order, each facing into the view volume.
  enum PlaneIndex { kLeftPlane, kRightPlane, kBottomPlane, kTopPlane, kNearPlane, kFarPlane };

  CameraView();

  void SetPose(Vec3 position, Quat rotation);
  // Out-of-range values are pulled into range: a degenerate lens would give no picture.
  void SetLens(const Lens& lens);
  // The screen size in pixels; sizes below one pixel count as one.
  void SetViewport(int width, int height);

  Vec3 Position() const { return position_; }
  Quat Rotation() const { return rotation_; }
  Vec3 Forward() const { return rotation_ * kForward; }
  Vec3 Right() const { return rotation_ * kRight; }
  Vec3 Up() const { return rotation_ * kUp; }
  const Lens& GetLens() const { return lens_; }
  int ViewportWidth() const { return width_; }
  int ViewportHeight() const { return height_; }
  float Aspect() const { return static_cast<float>(width_) / static_cast<float>(height_); }

  const Mat4& ViewMatrix() const { return view_; }
  const Mat4& ProjectionMatrix() const { return projection_; }
  // World to clip space, for GL's -1..1 depth range.
  const Mat4& ViewProjection() const { return viewProjection_; }

  // x and y in pixels from the bottom-left corner of the screen, z the distance in front of
  // the camera along its forward axis (negative behind it). A point behind the camera lands
  // mirrored through the screen centre, as the projection gives it. A point exactly in the
  // camera's own plane is treated as a hair in front of it, so the result stays finite.
  Vec3 WorldToScreenPoint(Vec3 world) const;

  // Left, right, bottom, top, near and far, each facing into the view volume.
  std::array<Plane, 6> Planes() const;

  // Whether a sphere touches the view volume; used to skip drawing what cannot be seen.
  bool SeesSphere(Vec3 centre, float radius) const;

 private:
  void Rebuild();

  Vec3 position_{0.0f};
  Quat rotation_{1.0f, 0.0f, 0.0f, 0.0f};
  Lens lens_;
  int width_ = 540;
  int height_ = 960;
  Mat4 view_{1.0f};
  Mat4 projection_{1.0f};
  Mat4 viewProjection_{1.0f};
  std::array<Plane, 6> planes_{};
};

}  // namespace engine
