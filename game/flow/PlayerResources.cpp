#include "game/flow/PlayerResources.h"

#include "game/flow/SaveLoadProgress.h"
#include "game/flow/UniqSavingIdentefiers.h"

namespace game {

void PlayerResources::SetupData(PlayerData playerData) {
  _playerData = playerData;
  _moneyAmount = _playerData.MoneyAmount;
  OnPlayerDataChanged.Raise();
  OnMoneyChanged.Raise(_moneyAmount);
}

void PlayerResources::SaveData(engine::Engine& engine) {
  SaveLoadProgress::SaveData(engine, _playerData, UniqSavingIdentefiers::PlayerData);
}

}  // namespace game
