#pragma once

#include "engine/core/Color.h"
#include "engine/core/Handle.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Component.h"

namespace game {

// Marks a colour wall (a solid collider the hero hugs) or a colour zone (a trigger the hero
// crawls through) and gives the colour the hero takes on there.
class ColorChangeWall : public engine::Component {
 public:
  static void Describe(engine::Fields<ColorChangeWall>& f) { f.Field("_meshRenderer", &ColorChangeWall::_meshRenderer); }

  // The colour of the renderer's own material.
  engine::Color GetColor() const;

  void CheckFields(engine::FieldCheck& check) override;

 private:
  engine::Handle<engine::MeshRenderer> _meshRenderer;
};

}  // namespace game
