#pragma once

#include "engine/scene/Component.h"

namespace game {

class EnemiesContainer;
class LevelController;
class Pool;
class PrisonersContainer;
class SoundManager;

class UIManager : public engine::Component {
 public:
  void Construct(Pool& pool, LevelController& levelController, EnemiesContainer& enemiesContainer,
                 PrisonersContainer& prisonersContainer, SoundManager& soundManager) {
    _pool = &pool;
    _levelController = &levelController;
    _enemiesContainer = &enemiesContainer;
    _prisonersContainer = &prisonersContainer;
    _soundManager = &soundManager;
  }

 private:
  Pool* _pool = nullptr;
  LevelController* _levelController = nullptr;
  EnemiesContainer* _enemiesContainer = nullptr;
  PrisonersContainer* _prisonersContainer = nullptr;
  SoundManager* _soundManager = nullptr;
};

}  // namespace game
