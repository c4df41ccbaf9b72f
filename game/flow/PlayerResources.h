#pragma once

#include "engine/core/Event.h"
#include "game/flow/PlayerData.h"

namespace engine {
class Engine;
}

namespace game {

// Holds the progress record and the money in memory from boot to the end of the process, so
// they outlive scene loads; only SaveData writes them to the store.
class PlayerResources {
 public:
  PlayerResources() = delete;

  static PlayerData GetPlayerData() { return _playerData; }
  static int GetCurrentMoneyAmount() { return _moneyAmount; }

  // Replaces the record, then raises the data event and the money event, also when nothing
  // changed.
  static void SetupData(PlayerData playerData);
  // Stores the current record in the engine's preference store.
  static void SaveData(engine::Engine& engine);
  // Adds amount to the money of the record (kept to the range of an int) and publishes the
  // record through SetupData; nothing is saved. Traced as "money".
  static void AddMoney(engine::Engine& engine, int amount);

  static inline engine::Event<> OnPlayerDataChanged;
  static inline engine::Event<int> OnMoneyChanged;

 private:
  static inline PlayerData _playerData;
  static inline int _moneyAmount = 0;
};

}  // namespace game
