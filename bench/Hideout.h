#pragma once
// The whole game without a window, on the hideout (a proving level, tests/content/proving), as
// the benchmarks of a whole level run it.

#include <memory>
#include <stdexcept>

#include "engine/app/EngineSetup.h"
#include "engine/app/Harness.h"
#include "game/GameComponents.h"

namespace bench {

// A harness with every engine and game component and system (no window, no audio device),
// with the build loaded and the hideout, the busiest level, started.
inline std::unique_ptr<engine::Harness> StartHideout() {
  engine::EngineOptions options;
  options.contentDir = SNEAK_PROVING_LEVELS;
  auto h = std::make_unique<engine::Harness>(options, [](engine::Engine& e) {
    engine::InstallEngine(e, {});
    game::InstallGame(e);
  });
  engine::Engine& e = h->GetEngine();
  e.LoadBuild();
  for (int i = 0; i < e.SceneCount(); ++i) {
    if (e.ScenePath(i) == "scenes/Hideout.json") {
      e.LoadSceneNow(i);
      return h;
    }
  }
  throw std::runtime_error("the build has no scenes/Hideout.json");
}

}  // namespace bench
