#pragma once

#include "engine/core/Event.h"
#include "engine/scene/Component.h"

namespace game {

// The level scene's flow: announces the preparation phase when the level starts, tells the
// guards how many times the player has been through the repeat range, reloads the level and
// moves on to the next one.
class LevelController : public engine::Component {
 public:
  static void Describe(engine::Fields<LevelController>& f) {
    f.Field("_levelToLoadAfterCompletingAllLevels", &LevelController::_levelToLoadAfterCompletingAllLevels)
        .Field("_enemySpeedIncreasePercent", &LevelController::_enemySpeedIncreasePercent)
        .Operation("DeleteData", &LevelController::DeleteData);
  }

  // Reloads the active scene by its build index. Nothing is saved.
  void Restart();
  // Advances the progress record to the next level, saves it and loads the next scene.
  void LoadNext();
  // A developer command: removes the stored progress record. The game never calls it.
  void DeleteData();

  // The pass count through the repeat range (0 in the first pass) and the speed increase per
  // pass as a fraction. Raised once, when the level starts.
  engine::Event<int, float> OnEnemySpeedChanged;

  void CheckFields(engine::FieldCheck& check) override;
  void OnStart() override;

 private:
  int CulculateCurrentLevelsCicle() const;

  // The build index at which the repeat range begins.
  int _levelToLoadAfterCompletingAllLevels = 5;
  // Speed increase of the guards per pass, as a fraction.
  float _enemySpeedIncreasePercent = 0.1f;
};

}  // namespace game
