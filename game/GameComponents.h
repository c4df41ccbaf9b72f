#pragma once

#include <filesystem>

namespace engine {
class ComponentRegistry;
class Engine;
}  // namespace engine

namespace game {

struct GameOptions {
  // The folder of the player's preference store; empty for the platform's own save folder.
  std::filesystem::path saveFolder;
};

// Registers every game component by its game name.
void RegisterGameComponents(engine::ComponentRegistry& registry);

// Registers the components and adds the systems the game needs: the preference store and the
// trace of game states.
void InstallGame(engine::Engine& engine, const GameOptions& options = {});

// Removes the stored progress record, as the level controller's developer command does.
void DeleteSave(engine::Engine& engine);

}  // namespace game
