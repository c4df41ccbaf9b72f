/*
 * Keeps the progress record and a separate copy of its money in step. Changes go through
 * SetupData, which assigns both before raising either event, so a listener reading the getters
 * already sees the new values.
 */
#include "game/flow/PlayerResources.h"

#include "engine/scene/Engine.h"
#include "game/flow/MoneySum.h"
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

void PlayerResources::AddMoney(engine::Engine& engine, int amount) {
  PlayerData data = _playerData;
  // With 2147483600 held, adding 100 gives 2147483647.
  data.MoneyAmount = MoneySum(data.MoneyAmount, amount);
  SetupData(data);
  engine::Trace& trace = engine.GetTrace();
  if (trace.On()) trace.Write("money", {{"amount", amount}, {"total", _moneyAmount}});
}

}  // namespace game
