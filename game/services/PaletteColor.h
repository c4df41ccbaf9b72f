#pragma once

#include "engine/core/Handle.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Component.h"
#include "game/level/KeysColors.h"

namespace game {

class ColorPalette;

// Paints a colour wall or a colour zone in one of the five colours of the player's palette,
// with that colour's pattern, and again whenever the player chooses another palette. The hero
// hiding there takes on the painted colour. Designer fields: _color (Blue, Green, Pink, Red or
// Yellow) and _renderer (the renderer painted).
class PaletteColor : public engine::Component {
 public:
  static void Describe(engine::Fields<PaletteColor>& f) {
    f.Field("_color", &PaletteColor::_color).Field("_renderer", &PaletteColor::_renderer);
  }

  KeysColors GetColor() const { return _color; }

  void CheckFields(engine::FieldCheck& check) override;
  void OnEnabled() override;

 private:
  void Paint();

  KeysColors _color = KeysColors::Red;
  engine::Handle<engine::MeshRenderer> _renderer;
  ColorPalette* _palette = nullptr;
};

}  // namespace game
