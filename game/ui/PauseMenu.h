#pragma once

#include "engine/core/Handle.h"
#include "engine/scene/Component.h"
#include "engine/ui/Button.h"

namespace game {

class LevelController;

// The level's pause menu. Escape or the pad's start button opens it over the level and closes
// it again; while it shows the game stands still (PauseReason::Menu) and resumes where it was
// when it closes. Its buttons resume play, restart the level at once (LevelController::Restart,
// no advert, as the HUD's restart button) and open the publisher's settings menu over it. While
// an advert or the settings menu covers the game, the keys are theirs.
class PauseMenu : public engine::Component {
 public:
  static void Describe(engine::Fields<PauseMenu>& f) {
    f.Field("_panel", &PauseMenu::_panel)
        .Field("_resumeButton", &PauseMenu::_resumeButton)
        .Field("_restartButton", &PauseMenu::_restartButton)
        .Field("_settingsButton", &PauseMenu::_settingsButton);
  }

  void Construct(LevelController& levelController) { _levelController = &levelController; }

  bool IsOpen() const { return _isOpen; }
  void Open();
  void Close();

  void CheckFields(engine::FieldCheck& check) override;
  void OnCreated() override;
  void OnEnabled() override;
  void OnDisabled() override;
  // "open".
  void DumpState(engine::DumpWriter& out) const override;

 private:
  void CheckKeys();
  void RestartLevel();
  void OpenSettings();

  engine::Handle<engine::Object> _panel;
  engine::Handle<engine::Button> _resumeButton;
  engine::Handle<engine::Button> _restartButton;
  engine::Handle<engine::Button> _settingsButton;
  LevelController* _levelController = nullptr;
  bool _isOpen = false;
};

}  // namespace game
