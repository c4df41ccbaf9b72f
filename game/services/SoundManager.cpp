#include "game/services/SoundManager.h"

#include "engine/scene/Engine.h"
#include "game/flow/PlayerResources.h"
#include "game/shop/BuyWeaponButton.h"

namespace game {

void SoundManager::OnEnabled() {
  if (_buyWeaponButton) _buyWeaponButton->OnWeaponUpgraded.Add(this, &SoundManager::PlayUpgradeSound);
}

void SoundManager::OnStart() { SetupSound(); }

void SoundManager::OnDisabled() {
  if (_buyWeaponButton) _buyWeaponButton->OnWeaponUpgraded.Remove(this, &SoundManager::PlayUpgradeSound);
}

void SoundManager::ToggleSound() {
  PlayerData data = PlayerResources::GetPlayerData();
  data.SoundSwitcher = data.SoundSwitcher == 0 ? 1 : 0;
  PlayerResources::SetupData(data);
  PlayerResources::SaveData(GetEngine());
}

void SoundManager::PlayUpgradeSound() {}

void SoundManager::SetupSound() {}

}  // namespace game
