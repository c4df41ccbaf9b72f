#pragma once

namespace engine {
class ComponentRegistry;
class Engine;
}  // namespace engine

namespace game {

// Registers every game component by its game name.
void RegisterGameComponents(engine::ComponentRegistry& registry);

// Registers the components and adds the systems the game needs (the colour palette among
// them), and the persistent event system, and gives the publisher's settings menu the game's
// sound switch and its reminder of the controls. After the engine's own installation, before
// the first scene loads.
void InstallGame(engine::Engine& engine);

// Reads the colour palettes and the player's choice of one, after the build is loaded and
// before the first scene. Throws LoadError for a palette file with a fault.
void LoadPalettes(engine::Engine& engine);

// Removes the stored progress record, as the level controller's developer command does.
void DeleteSave(engine::Engine& engine);

}  // namespace game
