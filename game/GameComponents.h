#pragma once

namespace engine {
class Engine;
}

namespace game {

// Registers every game component by its game name, with the loaders and systems the game needs.
void InstallGame(engine::Engine& engine);

}  // namespace game
