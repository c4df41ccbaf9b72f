#include "game/GameComponents.h"

#include "engine/scene/Engine.h"

namespace game {

void InstallGame(engine::Engine&) {}

}  // namespace game
