/*
 * Paints a renderer in its palette colour on enabling and at each palette change, doing nothing
 * when the engine has no ColorPalette.
 */
#include "game/services/PaletteColor.h"

#include "engine/scene/Engine.h"
#include "game/services/ColorPalette.h"

namespace game {

void PaletteColor::CheckFields(engine::FieldCheck& check) {
  if (!_renderer) check.Fail("_renderer", "names no mesh renderer to paint");
}

void PaletteColor::OnEnabled() {
  _palette = GetEngine().GetSystem<ColorPalette>();
  if (!_palette) return;
  WhileEnabled(_palette->OnPaletteChanged.Subscribe(this, &PaletteColor::Paint));
  // The event reports only later changes, so the present palette is applied here.
  Paint();
}

void PaletteColor::Paint() {
  if (_palette) _palette->PaintKeyColor(_renderer.Get(), _color);
}

}  // namespace game
