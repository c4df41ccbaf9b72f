/*
 * Reads the colour from the renderer's first material at each call and gives white when the
 * renderer or that material is absent.
 */
#include "game/player/ColorChangeWall.h"

namespace game {

engine::Color ColorChangeWall::GetColor() const {
  engine::MeshRenderer* renderer = _meshRenderer.Get();
  const engine::Material* material = renderer ? renderer->GetMaterial(0) : nullptr;
  return material ? material->GetColor() : engine::Color::White();
}

void ColorChangeWall::CheckFields(engine::FieldCheck& check) {
  if (!_meshRenderer) check.Fail("_meshRenderer", "names no mesh renderer to take the colour from");
}

}  // namespace game
