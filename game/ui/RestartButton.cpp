/*
 * Sends a click through an interstitial to Restart, or straight there when no publisher system
 * exists, so the button works without adverts. Restart hides the panel, if one is set, and reloads
 * the active scene. The click listener is added on enable and removed on disable.
 */
#include "game/ui/RestartButton.h"

#include "engine/scene/Engine.h"
#include "engine/services/PublisherSystem.h"

namespace game {

void RestartButton::CheckFields(engine::FieldCheck& check) {
  if (!_restartButton) check.Fail("_restartButton", "names no Button");
}

void RestartButton::OnEnabled() {
  if (engine::Button* button = _restartButton.Get()) button->OnClick().AddListener(this, &RestartButton::TriggerRestart);
}

void RestartButton::OnDisabled() {
  if (engine::Button* button = _restartButton.Get()) button->OnClick().RemoveAllListeners();
}

void RestartButton::TriggerRestart() {
  auto* publisher = GetEngine().GetSystem<engine::PublisherSystem>();
  if (!publisher) {
    Restart();
    return;
  }
  // The advert may close in a later frame, after this button has gone with its scene.
  publisher->Services().ShowInterstitial(
      [self = engine::HandleTo(this)] {
        if (RestartButton* button = self.Get()) button->Restart();
      },
      -1.0f, false);
}

void RestartButton::Restart() {
  if (engine::Object* panel = _closePanal.Get()) panel->SetActive(false);
  engine::Engine& engine = GetEngine();
  // The index is read here and not at the tap, so the scene reloaded is the one active once the
  // advert is over.
  engine.LoadScene(engine.ActiveSceneIndex());
}

}  // namespace game
