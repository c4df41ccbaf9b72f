/*
 * Turns the stored progress into the first level scene of a run. OnStart loads and repairs the
 * record, publishes it through PlayerResources, maps its level to a build index and opens that
 * scene. Publishing comes before LoadScene so that the record is in place when the level's
 * components ask for it.
 */
#include "game/flow/SceneLoader.h"

#include <string>

#include "engine/scene/Engine.h"
#include "engine/services/PublisherSystem.h"
#include "game/flow/PlayerResources.h"
#include "game/flow/SaveLoadProgress.h"
#include "game/flow/UniqSavingIdentefiers.h"

namespace game {

PlayerData SceneLoader::LoadProgress(engine::Engine& engine) {
  PlayerData data = SaveLoadProgress::LoadData<PlayerData>(engine, UniqSavingIdentefiers::PlayerData);
  // An all-zero record stands for no progress, whether nothing was stored, the text did not read
  // or zeros were stored; play then begins at level 1.
  if (data == PlayerData{}) data = PlayerData{1, 0, 0, 0};
  // A damaged record can hold a level below the first; it starts the levels over and keeps
  // the money, the sound switch and the upgrades.
  if (data.Level < 1) data.Level = 1;
  return data;
}

int SceneLoader::SceneIndexOfLevel(int level, int sceneCount, int firstLevelToRepeat) {
  if (level <= sceneCount - 1) return 1 + (level - 1) % (sceneCount - 1);
  // With 10 scenes and a repeat range from 5, level 9 opens scene 9, level 10 gives 5 + 5 % 5 = 5
  // and level 12 gives 5 + 7 % 5 = 7.
  return firstLevelToRepeat + (level - firstLevelToRepeat) % (sceneCount - firstLevelToRepeat);
}

void SceneLoader::CheckFields(engine::FieldCheck& check) {
  const int sceneCount = GetEngine().SceneCount();
  if (_firstLevelToRepeat < 1 || (sceneCount > 0 && _firstLevelToRepeat > sceneCount - 1))
    check.Fail("_firstLevelToRepeat", "the repeat range must begin at a level scene, 1 to " +
                                          std::to_string(sceneCount - 1) + ", not " +
                                          std::to_string(_firstLevelToRepeat));
}

void SceneLoader::OnStart() {
  engine::Engine& engine = GetEngine();
  _playerData = LoadProgress(engine);
  PlayerResources::SetupData(_playerData);

  const int sceneCount = engine.SceneCount();
  // These bounds also keep both divisors in SceneIndexOfLevel above zero.
  if (sceneCount < 2 || _firstLevelToRepeat < 1 || _firstLevelToRepeat > sceneCount - 1) {
    engine.GetLog().Error("the build has no level scene for the repeat range from " +
                          std::to_string(_firstLevelToRepeat));
    return;
  }
  const int index = SceneIndexOfLevel(_playerData.Level, sceneCount, _firstLevelToRepeat);
  if (auto* publisher = engine.GetSystem<engine::PublisherSystem>())
    publisher->Services().ReportGameStart(_playerData.Level);
  engine.LoadScene(index);
}

}  // namespace game
