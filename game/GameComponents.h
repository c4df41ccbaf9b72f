#pragma once

namespace engine {
class ComponentRegistry;
class Engine;
}  // namespace engine

namespace game {

// Registers every game component by its game name.
void RegisterGameComponents(engine::ComponentRegistry& registry);

// Registers the components and adds the systems the game needs.
void InstallGame(engine::Engine& engine);

// Removes the stored progress record, as the level controller's developer command does.
void DeleteSave(engine::Engine& engine);

}  // namespace game
