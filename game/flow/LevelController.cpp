#include "game/flow/LevelController.h"

#include <limits>
#include <string>

#include "engine/scene/Engine.h"
#include "engine/services/PublisherSystem.h"
#include "game/flow/GameManager.h"
#include "game/flow/PlayerResources.h"
#include "game/flow/SaveLoadProgress.h"
#include "game/flow/UniqSavingIdentefiers.h"

namespace game {

void LevelController::CheckFields(engine::FieldCheck& check) {
  // The range is the build's where a copy is played: a template shared by several builds (the
  // game's levels and the proving levels) holds a value each of their levels may override.
  if (check.TemplateAlone()) return;
  const int sceneCount = GetEngine().SceneCount();
  const int repeatFrom = _levelToLoadAfterCompletingAllLevels;
  if (repeatFrom < 1 || (sceneCount > 0 && repeatFrom > sceneCount - 1))
    check.Fail("_levelToLoadAfterCompletingAllLevels",
               "the repeat range must begin at a level scene, 1 to " + std::to_string(sceneCount - 1) + ", not " +
                   std::to_string(repeatFrom));
}

void LevelController::OnStart() {
  GameManager::ChangeGameState(GameState::Preporations);
  const int passes = CulculateCurrentLevelsCicle();
  engine::Trace& trace = GetEngine().GetTrace();
  if (trace.On()) trace.Write("speed", {{"passes", passes}, {"percent", engine::AsWritten(_enemySpeedIncreasePercent)}});
  if (OnEnemySpeedChanged.Count() > 0) OnEnemySpeedChanged.Raise(passes, _enemySpeedIncreasePercent);
}

int LevelController::CulculateCurrentLevelsCicle() const {
  const int level = PlayerResources::GetPlayerData().Level;
  const int sceneCount = GetEngine().SceneCount();
  const int rangeLength = sceneCount - _levelToLoadAfterCompletingAllLevels;
  // A scene outside a build has no repeat range to count passes through.
  if (level <= sceneCount - 1 || rangeLength <= 0) return 0;
  const int q = (level - sceneCount) / rangeLength;
  return q <= 0 ? 1 : q + 1;
}

void LevelController::Restart() {
  engine::Engine& engine = GetEngine();
  engine.LoadScene(engine.ActiveSceneIndex());
}

void LevelController::LoadNext() {
  engine::Engine& engine = GetEngine();
  const PlayerData current = PlayerResources::GetPlayerData();
  const int money = PlayerResources::GetCurrentMoneyAmount();

  int next = engine.ActiveSceneIndex() + 1;
  int upgradeLevel = current.UpgradeLevel;
  if (next >= engine.SceneCount()) {
    next = _levelToLoadAfterCompletingAllLevels;
    upgradeLevel = 0;
  }

  // The level number stops at the largest one rather than wrapping round to negatives.
  const int level = current.Level == std::numeric_limits<int>::max() ? current.Level : current.Level + 1;
  if (auto* publisher = engine.GetSystem<engine::PublisherSystem>()) {
    publisher->Services().ReportGameFinish(true, 0);
    publisher->Services().ReportGameStart(level);
  }

  PlayerResources::SetupData(PlayerData{level, money, current.SoundSwitcher, upgradeLevel});
  PlayerResources::SaveData(engine);
  engine.LoadScene(next);
}

void LevelController::DeleteData() { SaveLoadProgress::DeleteData(GetEngine(), UniqSavingIdentefiers::PlayerData); }

}  // namespace game
