#include "game/ui/WinPanal.h"

#include "game/ui/PanelTrace.h"

namespace game {

void WinPanal::Setup() {
  if (engine::Object* background = _uiBackground.Get()) background->SetActive(true);
  TracePanel(GetEngine(), "WinPanal", true);
}

void WinPanal::CheckFields(engine::FieldCheck& check) {
  if (!_uiBackground) check.Fail("_uiBackground", "names no object for the panel's backdrop");
}

}  // namespace game
