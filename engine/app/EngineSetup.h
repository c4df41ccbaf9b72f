#pragma once

namespace engine {

class Engine;

// Which backends a run uses. Headless runs and tests have no window and no audio device; the
// very same components and systems run either way.
struct EngineSetup {
  bool window = false;
  // The window is made off screen: nothing shows and no display is needed (screenshots).
  bool offscreen = false;
  bool audioDevice = false;
};

// Registers every engine component and adds the engine's systems.
void InstallEngine(Engine& engine, const EngineSetup& setup);

}  // namespace engine
