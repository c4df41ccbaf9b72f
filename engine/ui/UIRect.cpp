#include "engine/ui/UIRect.h"

#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"

namespace engine {

namespace {

bool ToScreenPoint(const Mat4& m, Vec2 local, Vec2& out) {
  const Vec4 v = m * Vec4(local, 0.0f, 1.0f);
  if (v.w <= 1e-6f) return false;
  out = Vec2(v) / v.w;
  return true;
}

float Cross(Vec2 a, Vec2 b) { return a.x * b.y - a.y * b.x; }

}  // namespace

Vec2 UIRect::AnchoredPosition() const {
  const Transform& t = GetTransform();
  const Vec3 local = t.LocalPosition();
  if (placed_ && (t.Parent() != placedParent_ || local.x != placedAt_.x || local.y != placedAt_.y))
    return Vec2(local) - AnchorReference();
  return anchoredPosition_;
}

void UIRect::SetAnchors(Vec2 min, Vec2 max) {
  Adopt();
  anchorMin_ = min;
  anchorMax_ = max;
  Place();
}

void UIRect::SetPivot(Vec2 pivot) {
  Adopt();
  pivot_ = pivot;
  Place();
}

void UIRect::SetAnchoredPosition(Vec2 position) {
  Adopt();
  anchoredPosition_ = position;
  Place();
}

void UIRect::SetSizeDelta(Vec2 sizeDelta) {
  Adopt();
  sizeDelta_ = sizeDelta;
  Place();
}

void UIRect::SetSize(Vec2 size) { SetSizeDelta(size - parentRect_.Size() * (anchorMax_ - anchorMin_)); }

Vec2 UIRect::ScreenCenter() const { return (corners_[0] + corners_[2]) * 0.5f; }

bool UIRect::ContainsScreenPoint(Vec2 point) const {
  if (!onScreen_) return false;
  // Inside a convex quad: on the same side of all four edges, whichever way they wind.
  bool anyPositive = false;
  bool anyNegative = false;
  for (std::size_t i = 0; i < 4; ++i) {
    const float side = Cross(corners_[(i + 1) % 4] - corners_[i], point - corners_[i]);
    anyPositive |= side > 0.0f;
    anyNegative |= side < 0.0f;
  }
  return !(anyPositive && anyNegative);
}

std::optional<Vec2> UIRect::ScreenToLocal(Vec2 screen) const {
  // The screen point is a line of local points; take where it crosses the element's plane.
  const Mat4 inverse = glm::inverse(toScreen_);
  const Vec4 a = inverse * Vec4(screen, 0.0f, 1.0f);
  const Vec4 b = inverse * Vec4(screen, 1.0f, 1.0f);
  if (std::abs(a.w) < 1e-12f || std::abs(b.w) < 1e-12f) return std::nullopt;
  const Vec3 p = Vec3(a) / a.w;
  const Vec3 q = Vec3(b) / b.w;
  if (std::abs(p.z - q.z) < 1e-9f) return Vec2(p);
  const float t = p.z / (p.z - q.z);
  const Vec3 hit = p + (q - p) * t;
  if (!std::isfinite(hit.x) || !std::isfinite(hit.y)) return std::nullopt;
  return Vec2(hit);
}

void UIRect::OnEnabled() {
  // An element that comes alive is placed at once from its parent's rectangle, so code that
  // reads or moves it before the next layout sees where it belongs.
  const Transform* parent = GetTransform().Parent();
  const UIRect* parentRect = parent ? parent->GetObject().GetComponent<UIRect>() : nullptr;
  LayoutUnder(parentRect);
}

void UIRect::CheckFields(FieldCheck&) {
  const Transform& t = GetTransform();
  loaded_ = true;
  loadedAt_ = t.LocalPosition();
  loadedParent_ = t.Parent();
}

void UIRect::LayoutUnder(const UIRect* parent) {
  Adopt();
  parentRect_ = parent ? parent->rect_ : Rect{};
  Place();
}

void UIRect::PlaceOnScreen(const Mat4& projection, Canvas& canvas) {
  // World positions under a screen-space canvas already are screen pixels.
  const bool screenSpace = canvas.Mode() == CanvasMode::ScreenSpace;
  toScreen_ = screenSpace ? GetTransform().LocalToWorld() : projection * GetTransform().LocalToWorld();
  if (canvas_.Get() != &canvas) canvas_ = HandleTo(&canvas);
  const Vec2 local[4] = {rect_.min, {rect_.min.x, rect_.max.y}, rect_.max, {rect_.max.x, rect_.min.y}};
  onScreen_ = true;
  for (std::size_t i = 0; i < 4; ++i) {
    if (screenSpace) {
      corners_[i] = Vec2(toScreen_[0]) * local[i].x + Vec2(toScreen_[1]) * local[i].y + Vec2(toScreen_[3]);
    } else {
      onScreen_ &= ToScreenPoint(toScreen_, local[i], corners_[i]);
    }
  }
}

Graphic* UIRect::OwnGraphic() {
  FindSiblings();
  return graphic_.Get();
}

CanvasGroup* UIRect::OwnGroup() {
  FindSiblings();
  return group_.Get();
}

void UIRect::FindSiblings() {
  // Looked up again only when the object's components change, as the layout asks every frame.
  const std::size_t count = GetObject().Components().size();
  const bool lost = (hadGraphic_ && !graphic_) || (hadGroup_ && !group_);
  if (count == siblingsSeen_ && !lost) return;
  siblingsSeen_ = count;
  graphic_ = HandleTo(GetObject().GetComponent<Graphic>());
  group_ = HandleTo(GetObject().GetComponent<CanvasGroup>());
  hadGraphic_ = static_cast<bool>(graphic_);
  hadGroup_ = static_cast<bool>(group_);
}

void UIRect::Adopt() {
  const Transform& t = GetTransform();
  const Vec3 local = t.LocalPosition();
  if (placed_ && (t.Parent() != placedParent_ || local.x != placedAt_.x || local.y != placedAt_.y))
    anchoredPosition_ = Vec2(local) - AnchorReference();
}

void UIRect::Place() {
  const Vec2 size = parentRect_.Size() * (anchorMax_ - anchorMin_) + sizeDelta_;
  rect_ = {-pivot_ * size, (Vec2(1.0f) - pivot_) * size};
  Transform& t = GetTransform();
  const Vec3 local = t.LocalPosition();
  // The designer's anchored position holds at first, unless code has moved the object since
  // it was loaded (placing a pooled copy before it is switched on, say).
  if (!placed_ && loaded_ && (t.Parent() != loadedParent_ || local != loadedAt_))
    anchoredPosition_ = Vec2(local) - AnchorReference();
  const Vec2 at = AnchorReference() + anchoredPosition_;
  if (!placed_ || at.x != local.x || at.y != local.y) t.SetLocalPosition({at, local.z});
  placed_ = true;
  placedAt_ = at;
  placedParent_ = t.Parent();
}

Vec2 UIRect::AnchorReference() const {
  const Vec2 anchor = anchorMin_ + (anchorMax_ - anchorMin_) * pivot_;
  return parentRect_.min + parentRect_.Size() * anchor;
}

}  // namespace engine
