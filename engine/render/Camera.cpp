/*
 * Finds the main camera, checks the lens fields and serves a cached CameraView, rebuilt on demand.
 * Enabling looks up the render system, which gives View its screen size; without one, as while
 * disabled, the default size serves.
 */
#include "engine/render/Camera.h"

#include "engine/render/RenderSystem.h"
#include "engine/scene/Engine.h"

namespace engine {

Camera* Camera::Main(Engine& engine) {
  const RenderSystem* system = engine.GetSystem<RenderSystem>();
  return system != nullptr ? system->MainCamera() : nullptr;
}

const CameraView& Camera::View() const {
  const Transform& t = GetTransform();
  const Vec2 screen = system_ != nullptr ? system_->ScreenSize() : RenderSystem::kDefaultScreenSize;
  const CameraView::Lens lens{_fieldOfView, _nearClip, _farClip};
  // This is the lens as CameraView clamped it: a field of view set to 0.5 is kept as 1, so the two
  // differ and every call rebuilds the view.
  const CameraView::Lens& had = view_.GetLens();
  const bool sameLens = had.verticalFov == lens.verticalFov && had.nearClip == lens.nearClip && had.farClip == lens.farClip;
  const bool sameScreen = view_.ViewportWidth() == static_cast<int>(screen.x) &&
                          view_.ViewportHeight() == static_cast<int>(screen.y);
  if (!viewFresh_ || seenVersion_ != t.Version() || !sameLens || !sameScreen) {
    view_.SetLens(lens);
    view_.SetViewport(static_cast<int>(screen.x), static_cast<int>(screen.y));
    view_.SetPose(t.Position(), t.Rotation());
    seenVersion_ = t.Version();
    viewFresh_ = true;
  }
  // Callers get the cache itself, which a later call may rewrite.
  return view_;
}

void Camera::CheckFields(FieldCheck& check) {
  if (!(_fieldOfView > 0.0f && _fieldOfView < 180.0f)) check.Fail("_fieldOfView", "must lie between 0 and 180 degrees");
  if (!(_nearClip > 0.0f)) check.Fail("_nearClip", "must be above 0");
  if (!(_farClip > _nearClip)) check.Fail("_farClip", "must be beyond _nearClip");
}

void Camera::OnEnabled() {
  system_ = GetEngine().GetSystem<RenderSystem>();
  // Makes the next View rebuild even if the transform's version matches.
  viewFresh_ = false;
  if (system_ != nullptr) system_->Add(*this);
}

void Camera::OnDisabled() {
  if (system_ != nullptr) system_->Remove(*this);
  system_ = nullptr;
  viewFresh_ = false;
}

}  // namespace engine
