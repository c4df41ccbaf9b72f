#pragma once

#include <array>
#include <cstdint>

#include "engine/core/Color.h"
#include "engine/render/CameraView.h"
#include "engine/render/Plane.h"
#include "engine/scene/Component.h"

namespace engine {

class RenderSystem;

// A perspective camera looking along its object's forward axis. The main camera is the first
// enabled camera on an object tagged "MainCamera"; the picture on screen is its view.
class Camera : public Component {
 public:
  static constexpr const char* kMainCameraTag = "MainCamera";

  static void Describe(Fields<Camera>& f) {
    f.Field("_fieldOfView", &Camera::_fieldOfView)
        .Field("_nearClip", &Camera::_nearClip)
        .Field("_farClip", &Camera::_farClip)
        .Field("_backgroundColor", &Camera::_backgroundColor);
  }

  // The engine's main camera now, or nullptr when there is none (no render system, or no
  // enabled camera on an object tagged "MainCamera"). Look it up again after a scene change.
  static Camera* Main(Engine& engine);

  // x and y in screen pixels from the bottom-left corner, z the distance in front of the
  // camera (see CameraView::WorldToScreenPoint).
  Vec3 WorldToScreenPoint(Vec3 world) const { return View().WorldToScreenPoint(world); }
  // The six planes of the view volume: left, right, bottom, top, near, far, facing inward.
  std::array<Plane, 6> Planes() const { return View().Planes(); }
  // The camera's pose, lens and the screen size as of now.
  const CameraView& View() const;

  Color BackgroundColor() const { return _backgroundColor; }
  float FieldOfView() const { return _fieldOfView; }
  void SetFieldOfView(float degrees) { _fieldOfView = degrees; }

  void CheckFields(FieldCheck& check) override;
  void OnEnabled() override;
  void OnDisabled() override;

 private:
  friend class RenderSystem;

  float _fieldOfView = 60.0f;  // degrees, top to bottom
  float _nearClip = 0.3f;
  float _farClip = 1000.0f;
  Color _backgroundColor{0.55f, 0.75f, 0.95f, 1.0f};

  RenderSystem* system_ = nullptr;
  // The view is rebuilt only when the camera moves, its lens changes or the screen resizes.
  mutable CameraView view_;
  mutable std::uint32_t seenVersion_ = 0;
  mutable bool viewFresh_ = false;
};

}  // namespace engine
