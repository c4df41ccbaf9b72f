#include "game/ui/UIIconPointer.h"

#include <algorithm>
#include <limits>

#include "engine/scene/Engine.h"

namespace game {

namespace {

engine::Quat ScreenRotation(float degrees) { return engine::FromEuler({0.0f, 0.0f, degrees}); }

// The screen point moved into the rectangle of the arrow's parent, as of the latest layout: the
// HUD gives its arrows an area that leaves out the top bar, so no arrow covers its buttons.
engine::Vec3 KeptInParent(const engine::UIRect& arrow, engine::Vec3 screen) {
  const engine::Transform* parent = arrow.GetTransform().Parent();
  const engine::UIRect* area = parent ? parent->GetObject().GetComponent<engine::UIRect>() : nullptr;
  if (!area || !area->OnScreen()) return screen;
  engine::Vec2 low = area->ScreenCorners()[0];
  engine::Vec2 high = low;
  for (const engine::Vec2 corner : area->ScreenCorners()) {
    low = glm::min(low, corner);
    high = glm::max(high, corner);
  }
  return {std::clamp(screen.x, low.x, high.x), std::clamp(screen.y, low.y, high.y), screen.z};
}

}  // namespace

void UIIconPointer::EnableIcon() {
  _isDisabled = false;
  if (engine::UIRect* arrow = _pointerIconTransform.Get()) arrow->GetObject().SetActive(true);
}

void UIIconPointer::DisableIcon() {
  _isDisabled = true;
  if (engine::UIRect* arrow = _pointerIconTransform.Get()) arrow->GetObject().SetActive(false);
}

void UIIconPointer::CheckFields(engine::FieldCheck& check) {
  // A target's template leaves the arrow, which lives on the level's HUD, to the level.
  if (!check.InScene()) return;
  if (!_pointerIconTransform) check.Fail("_pointerIconTransform", "names no UI rectangle for the arrow");
  if (!_iconItself) check.Fail("_iconItself", "names no UI rectangle for the picture in the arrow");
}

void UIIconPointer::OnCreated() { _mainCam = engine::HandleTo(engine::Camera::Main(GetEngine())); }

void UIIconPointer::OnLateUpdate() {
  if (_isDisabled) return;
  // A camera that comes alive after this target, or a new one, is taken when it is there.
  if (!_mainCam) _mainCam = engine::HandleTo(engine::Camera::Main(GetEngine()));
  if (engine::Camera* camera = _mainCam.Get()) PlaceIcon(*camera);
}

void UIIconPointer::PlaceIcon(engine::Camera& camera) {
  const PlayerMovement* hero = _playerMovement.Get();
  engine::UIRect* arrow = _pointerIconTransform.Get();
  engine::UIRect* icon = _iconItself.Get();
  if (!hero || !arrow || !icon) return;

  const engine::Vec3 p = hero->GetTransform().Position();
  const engine::Vec3 v = GetTransform().Position() - p;
  const float l = glm::length(v);
  const engine::Vec3 direction = engine::NormalizedOrZero(v);

  // Only the four side planes: left, right, bottom, top. A tie keeps the earlier plane.
  const auto planes = camera.Planes();
  float nearest = std::numeric_limits<float>::infinity();
  int planeIndex = 0;
  for (int i = 0; i < 4; ++i) {
    const std::optional<float> hit = planes[static_cast<std::size_t>(i)].Raycast(p, direction);
    if (hit && *hit < nearest) {
      nearest = *hit;
      planeIndex = i;
    }
  }

  const float d = std::clamp(nearest, 0.0f, l);
  const engine::Vec3 edge = p + direction * d;
  arrow->GetTransform().SetPosition(KeptInParent(*arrow, camera.WorldToScreenPoint(edge)));
  arrow->GetTransform().SetRotation(GetIconRotation(planeIndex));
  icon->GetTransform().SetLocalRotation(GetIconItseltRotation(planeIndex));
  arrow->GetObject().SetActive(l > d);
}

void SetChildrenIcons(const engine::Transform& parent, bool enabled) {
  for (const engine::Transform* child : parent.Children()) {
    UIIconPointer* pointer = child->GetObject().GetComponent<UIIconPointer>();
    if (!pointer) continue;
    if (enabled) {
      pointer->EnableIcon();
    } else {
      pointer->DisableIcon();
    }
  }
}

engine::Quat UIIconPointer::GetIconRotation(int planeIndex) {
  switch (planeIndex) {
    case 0: return ScreenRotation(90.0f);
    case 1: return ScreenRotation(-90.0f);
    case 2: return ScreenRotation(180.0f);
    case 3: return ScreenRotation(0.0f);
    default: return engine::Quat{1.0f, 0.0f, 0.0f, 0.0f};
  }
}

engine::Quat UIIconPointer::GetIconItseltRotation(int planeIndex) {
  switch (planeIndex) {
    case 0: return ScreenRotation(-90.0f);
    case 1: return ScreenRotation(90.0f);
    case 2: return ScreenRotation(-180.0f);
    case 3: return ScreenRotation(0.0f);
    default: return engine::Quat{1.0f, 0.0f, 0.0f, 0.0f};
  }
}

}  // namespace game
