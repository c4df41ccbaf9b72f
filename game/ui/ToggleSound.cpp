#include "game/ui/ToggleSound.h"

#include "engine/audio/Audio.h"
#include "engine/scene/Engine.h"
#include "game/flow/PlayerResources.h"

namespace game {

void ToggleSound::CheckFields(engine::FieldCheck& check) {
  if (!_soundButton) check.Fail("_soundButton", "names no Button");
  if (!_soundImage) check.Fail("_soundImage", "names no Image");
}

void ToggleSound::OnEnabled() {
  Setup();
  if (engine::Button* button = _soundButton.Get()) button->OnClick().AddListener(this, &ToggleSound::Toggle);
}

void ToggleSound::OnDisabled() {
  if (engine::Button* button = _soundButton.Get()) button->OnClick().RemoveAllListeners();
}

void ToggleSound::Toggle() {
  PlayerData data = PlayerResources::GetPlayerData();
  const bool wasOn = data.SoundSwitcher == 0;
  if (auto* audio = GetEngine().GetSystem<engine::Audio>()) audio->Device().SetListenerVolume(wasOn ? 0.0f : 1.0f);
  data.SoundSwitcher = wasOn ? 1 : 0;
  PlayerResources::SetupData(data);
  PlayerResources::SaveData(GetEngine());
  Setup();
}

void ToggleSound::Setup() {
  GetEngine().GetLog().Info("Yep");
  if (engine::UIImage* image = _soundImage.Get())
    image->SetSprite(PlayerResources::GetPlayerData().SoundSwitcher == 0 ? _enableImage : _disableSound);
}

}  // namespace game
