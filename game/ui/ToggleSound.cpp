/*
 * Keeps an icon in step with SoundSwitch, which is asked for the state on each redraw; this
 * component stores no copy. A click flips the switch and redraws, and a change of the player data
 * redraws as well.
 */
#include "game/ui/ToggleSound.h"

#include "engine/scene/Engine.h"
#include "game/flow/PlayerResources.h"
#include "game/services/SoundSwitch.h"

namespace game {

void ToggleSound::CheckFields(engine::FieldCheck& check) {
  if (!_soundButton) check.Fail("_soundButton", "names no Button");
  if (!_soundImage) check.Fail("_soundImage", "names no Image");
}

void ToggleSound::OnEnabled() {
  // Redraws on each enable, because the switch may have been flipped while this component was not
  // listening.
  Setup();
  if (engine::Button* button = _soundButton.Get()) button->OnClick().AddListener(this, &ToggleSound::Toggle);
  // The publisher's settings menu flips the same switch.
  WhileEnabled(PlayerResources::OnPlayerDataChanged.Subscribe(this, &ToggleSound::ShowSwitch));
}

void ToggleSound::OnDisabled() {
  if (engine::Button* button = _soundButton.Get()) button->OnClick().RemoveAllListeners();
}

void ToggleSound::Toggle() {
  SoundSwitch::Toggle(GetEngine());
  Setup();
}

void ToggleSound::Setup() {
  GetEngine().GetLog().Info("Yep");
  ShowSwitch();
}

void ToggleSound::ShowSwitch() {
  if (engine::UIImage* image = _soundImage.Get()) image->SetSprite(SoundSwitch::IsOn() ? _enableImage : _disableSound);
}

}  // namespace game
