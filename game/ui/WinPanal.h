#pragma once

#include "engine/core/Handle.h"
#include "engine/scene/Component.h"

namespace game {

// The level-complete panel, opened by the HUD a while after the level is won. Its object stays
// active while the panel is closed; the backdrop is what shows.
class WinPanal : public engine::Component {
 public:
  static void Describe(engine::Fields<WinPanal>& f) { f.Field("_uiBackground", &WinPanal::_uiBackground); }

  // Opens the panel.
  void Setup();

  void CheckFields(engine::FieldCheck& check) override;

 private:
  engine::Handle<engine::Object> _uiBackground;
};

}  // namespace game
