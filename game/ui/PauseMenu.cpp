/*
 * Keeps three things in step, the _isOpen flag, the panel's visibility and the engine's Menu
 * pause, by changing them together in Open and Close. Buttons and keys lead back to these two:
 * CheckKeys switches between them, and RestartLevel closes before it restarts. The button
 * listeners and the per-frame key check are attached on enable, and the listeners are removed on
 * disable.
 */
#include "game/ui/PauseMenu.h"

#include "engine/scene/DumpWriter.h"
#include "engine/scene/Engine.h"
#include "engine/services/PublisherSystem.h"
#include "game/flow/LevelController.h"

namespace game {

void PauseMenu::Open() {
  _isOpen = true;
  if (engine::Object* panel = _panel.Get()) panel->SetActive(true);
  GetEngine().SetPaused(engine::PauseReason::Menu, true);
}

void PauseMenu::Close() {
  _isOpen = false;
  if (engine::Object* panel = _panel.Get()) panel->SetActive(false);
  GetEngine().SetPaused(engine::PauseReason::Menu, false);
}

void PauseMenu::CheckFields(engine::FieldCheck& check) {
  if (!_panel) check.Fail("_panel", "names no panel to show");
  if (!_resumeButton) check.Fail("_resumeButton", "names no Button");
  if (!_restartButton) check.Fail("_restartButton", "names no Button");
  if (!_settingsButton) check.Fail("_settingsButton", "names no Button");
}

void PauseMenu::OnCreated() {
  // Hides the panel directly and leaves the pause state untouched, since _isOpen starts out false.
  if (engine::Object* panel = _panel.Get()) panel->SetActive(false);
}

void PauseMenu::OnEnabled() {
  if (engine::Button* b = _resumeButton.Get()) b->OnClick().AddListener(this, &PauseMenu::Close);
  if (engine::Button* b = _restartButton.Get()) b->OnClick().AddListener(this, &PauseMenu::RestartLevel);
  if (engine::Button* b = _settingsButton.Get()) b->OnClick().AddListener(this, &PauseMenu::OpenSettings);
  // The keys must be heard while the game stands still.
  WhileEnabled(GetEngine().EveryFrame().Subscribe(this, &PauseMenu::CheckKeys));
}

void PauseMenu::OnDisabled() {
  for (const auto& button : {_resumeButton, _restartButton, _settingsButton})
    if (engine::Button* b = button.Get()) b->OnClick().RemoveAllListeners();
  // A menu that goes with its level leaves no pause behind.
  if (_isOpen) Close();
}

void PauseMenu::DumpState(engine::DumpWriter& out) const { out.Bool("open", _isOpen); }

void PauseMenu::CheckKeys() {
  engine::Engine& engine = GetEngine();
  // Leaves before reading the input, so an Escape meant for the advert or the settings does not
  // also toggle this menu.
  if (engine.IsPausedFor(engine::PauseReason::Advert) || engine.IsPausedFor(engine::PauseReason::Settings)) return;
  const engine::Input& input = engine.GetInput();
  if (!input.GetKeyDown(engine::Key::Escape) && !input.GetPadButtonDown(engine::PadButton::Start)) return;
  if (_isOpen) {
    Close();
  } else {
    Open();
  }
}

void PauseMenu::RestartLevel() {
  // Lifts the Menu pause before the restart; with _isOpen now false, OnDisabled does not close a
  // second time.
  Close();
  if (_levelController) _levelController->Restart();
}

void PauseMenu::OpenSettings() {
  // This menu is not closed here, so its own pause still holds when the settings go.
  if (auto* publisher = GetEngine().GetSystem<engine::PublisherSystem>()) publisher->Services().ShowSettings();
}

}  // namespace game
