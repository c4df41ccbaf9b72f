#include "game/flow/GameStateTrace.h"

#include "engine/core/Trace.h"
#include "game/flow/GameManager.h"

namespace game {

GameStateTrace::GameStateTrace(engine::Trace& trace) : trace_(trace) {
  for (const auto& entry : EnumNames(GameState{})) {
    const char* name = entry.first;
    tokens_[static_cast<std::size_t>(entry.second)] = GameManager::EventOf(entry.second)->Add([this, name] {
      if (trace_.On()) trace_.Write("state", {{"state", name}});
    });
  }
}

GameStateTrace::~GameStateTrace() {
  for (const auto& [name, state] : EnumNames(GameState{}))
    GameManager::EventOf(state)->Remove(tokens_[static_cast<std::size_t>(state)]);
}

}  // namespace game
