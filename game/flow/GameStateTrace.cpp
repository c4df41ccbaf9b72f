/*
 * Subscribes one handler per entry of EnumNames; each entry needs an event in EventOf, whose
 * result is dereferenced here.
 */
#include "game/flow/GameStateTrace.h"

#include "engine/core/Trace.h"
#include "game/flow/GameManager.h"

namespace game {

GameStateTrace::GameStateTrace(engine::Trace& trace) : trace_(trace) {
  for (const auto& entry : EnumNames(GameState{})) {
    const char* name = entry.first;
    subscriptions_.Add(GameManager::EventOf(entry.second)->Subscribe([this, name] {
      if (trace_.On()) trace_.Write("state", {{"state", name}});
    }));
  }
}

}  // namespace game
