#pragma once

namespace engine {
class Engine;
}

namespace game {

// Opens the first scene of a run, after the build is loaded. Scene 0 is the boot scene, which
// loads the stored progress itself. A run that starts at another scene (sneak --scene K) skips
// it, so the progress is loaded here, once, by the boot scene's rules, and published before
// that scene comes alive: the level shows the stored progress, and its first save keeps it.
// Throws LoadError as Engine::LoadSceneNow does.
void StartGame(engine::Engine& engine, int firstScene);

}  // namespace game
