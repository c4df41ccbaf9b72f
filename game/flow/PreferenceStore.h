#pragma once

#include <filesystem>

#include "engine/save/SaveStore.h"
#include "engine/scene/System.h"

namespace engine {
class Log;
}

namespace game {

// The player's preference store (prefs.json in the save folder), reachable from every
// component through the engine for the whole run.
class PreferenceStore : public engine::System {
 public:
  PreferenceStore(std::filesystem::path folder, engine::Log& log) : store_(std::move(folder), log) {}

  engine::SaveStore& Store() { return store_; }

 private:
  engine::SaveStore store_;
};

}  // namespace game
