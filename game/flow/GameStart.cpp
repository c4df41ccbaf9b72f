/*
 * Publishes the stored progress before the scene loads, because LevelController reads the level
 * number in its OnStart.
 */
#include "game/flow/GameStart.h"

#include "engine/scene/Engine.h"
#include "game/flow/PlayerResources.h"
#include "game/flow/SceneLoader.h"

namespace game {

void StartGame(engine::Engine& engine, int firstScene) {
  if (firstScene != 0) PlayerResources::SetupData(SceneLoader::LoadProgress(engine));
  engine.LoadSceneNow(firstScene);
}

}  // namespace game
