/*
 * Places the root rectangle of a UI tree and works out how its points reach the screen. LayoutRoot
 * stores the screen size, calls Place for the rectangle and scale, and then sets the projection
 * for the canvas's mode. Place can also run alone, as when the mode changes, and then uses the
 * last screen size and leaves the projection to the next LayoutRoot.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/scene/Engine.h"
#include "engine/ui/UISystem.h"

namespace engine {

void Canvas::Describe(Fields<Canvas>& f) {
  DescribeRect(f);
  f.Field("_mode", &Canvas::mode_);
  f.Field("_sortOrder", &Canvas::sortOrder_);
  f.Field("_referenceResolution", &Canvas::referenceResolution_);
  f.Field("_faceCamera", &Canvas::faceCamera_);
}

void Canvas::SetMode(CanvasMode mode) {
  mode_ = mode;
  Place();
}

void Canvas::LayoutRoot(Vec2 screen, const UICamera* camera) {
  screen_ = screen;
  Place();
  Transform& t = GetTransform();
  if (mode_ == CanvasMode::ScreenSpace) {
    projection_ = Mat4(1.0f);
    hasProjection_ = true;
  } else if (camera) {
    if (faceCamera_ && t.Rotation() != camera->rotation) t.SetRotation(camera->rotation);
    const Vec2 half = screen * 0.5f;
    // Maps clip space, -1 to 1, onto pixels: on a screen 1080 wide, half is 540, so -1 lands at 0
    // and 1 at 1080.
    const Mat4 clipToScreen = glm::translate(Mat4(1.0f), Vec3(half, 0.0f)) * glm::scale(Mat4(1.0f), Vec3(half, 1.0f));
    projection_ = clipToScreen * camera->viewProjection;
    hasProjection_ = true;
    // Measured along the camera's forward direction, so it is negative for a canvas behind the
    // camera.
    depth_ = glm::dot(t.Position() - camera->position, camera->rotation * kForward);
  } else {
    hasProjection_ = false;
  }
}

void Canvas::OnEnabled() {
  if (UISystem* ui = GetEngine().GetSystem<UISystem>()) {
    ui->AddCanvas(*this);
    // Laid out at once, so that the rectangle is valid before the next layout pass.
    LayoutRoot(ui->ScreenSize(), ui->Camera());
  } else {
    LayoutRoot(GetEngine().GetInput().WindowSize(), nullptr);
  }
}

void Canvas::OnDisabled() {
  if (UISystem* ui = GetEngine().GetSystem<UISystem>()) ui->RemoveCanvas(*this);
}

void Canvas::CheckFields(FieldCheck& check) {
  UIRect::CheckFields(check);
  if (!(referenceResolution_.x > 0.0f && referenceResolution_.y > 0.0f))
    check.Fail("_referenceResolution", "both sides must be above 0");
}

void Canvas::Place() {
  Transform& t = GetTransform();
  if (mode_ == CanvasMode::ScreenSpace) {
    // At least one pixel a side, since screen_ starts at zero and scale_ is a divisor below.
    const Vec2 screen = glm::max(screen_, Vec2(1.0f));
    const Vec2 reference = glm::max(referenceResolution_, Vec2(1.0f));
    // A 1080 x 2400 screen against 1080 x 1920 gives min(1, 1.25) = 1 and a canvas of 1080 x 2400
    // units: the spare height becomes room.
    scale_ = std::min(screen.x / reference.x, screen.y / reference.y);
    const Vec2 size = screen / scale_;
    rect_ = {-size * 0.5f, size * 0.5f};
    const Vec3 centre(screen * 0.5f, t.Position().z);
    if (t.Position() != centre) t.SetPosition(centre);
    if (t.Rotation() != Quat(1.0f, 0.0f, 0.0f, 0.0f)) t.SetRotation(Quat(1.0f, 0.0f, 0.0f, 0.0f));
    const Vec3 scale(scale_, scale_, 1.0f);
    if (t.LocalScale() != scale) t.SetLocalScale(scale);
  } else {
    scale_ = 1.0f;
    // The rectangle is relative to the pivot: a size of 4 x 2 with the pivot at 0.5, 0.5 runs from
    // (-2, -1) to (2, 1).
    rect_ = {-pivot_ * sizeDelta_, (Vec2(1.0f) - pivot_) * sizeDelta_};
  }
}

}  // namespace engine
