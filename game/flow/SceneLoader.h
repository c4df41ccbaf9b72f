#pragma once

#include "engine/scene/Component.h"
#include "game/flow/PlayerData.h"

namespace game {

// The boot scene's one job: load the stored progress, publish it and open the scene of the
// current level.
class SceneLoader : public engine::Component {
 public:
  static void Describe(engine::Fields<SceneLoader>& f) {
    f.Field("_firstLevelToRepeat", &SceneLoader::_firstLevelToRepeat);
  }

  // The stored progress as a run begins with it: the record in the store, the first-launch
  // record when nothing is stored, and a level below the first set to the first. Not published.
  static PlayerData LoadProgress(engine::Engine& engine);

  // The build index of a level: the level itself in the first pass, then round and round the
  // repeat range from firstLevelToRepeat to the last scene. Needs level >= 1, sceneCount >= 2
  // and 1 <= firstLevelToRepeat <= sceneCount - 1.
  static int SceneIndexOfLevel(int level, int sceneCount, int firstLevelToRepeat);

  void CheckFields(engine::FieldCheck& check) override;
  void OnStart() override;

 private:
  PlayerData _playerData;
  // The build index at which the repeat range begins, as the boot scene sees it.
  int _firstLevelToRepeat = 5;
};

}  // namespace game
