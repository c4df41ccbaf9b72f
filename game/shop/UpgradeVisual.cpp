/*
 * Switches one icon between two tints, white for a bought step and _closedColor for the others;
 * without an image both calls do nothing.
 */
#include "game/shop/UpgradeVisual.h"

#include "engine/scene/FieldCheck.h"

namespace game {

void UpgradeVisual::SetAsUpgraded() {
  if (engine::UIImage* icon = _iconImage.Get()) icon->SetColor(engine::Color::White());
}

void UpgradeVisual::SetAsNotUpgraded() {
  if (engine::UIImage* icon = _iconImage.Get()) icon->SetColor(_closedColor);
}

void UpgradeVisual::CheckFields(engine::FieldCheck& check) {
  if (!_iconImage) check.Fail("_iconImage", "names no Image for the pip");
}

}  // namespace game
