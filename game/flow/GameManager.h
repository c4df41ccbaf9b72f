#pragma once

#include "engine/core/Event.h"
#include "game/flow/GameState.h"

namespace game {

// Turns a game state into one of five events. Every reaction of the game to the phases of a
// level goes through these; the events outlive scenes, their handlers live as long as the
// components that add them while enabled.
class GameManager {
 public:
  GameManager() = delete;

  static inline engine::Event<> OnPreporationsStarted;
  static inline engine::Event<> OnGameStarted;
  static inline engine::Event<> OnLevelCompleted;
  static inline engine::Event<> OnGameOver;
  static inline engine::Event<> OnRevived;

  // Raises the event of the state. A value outside the five raises nothing, nor does a state
  // that LevelOutcome refuses: a second outcome of one level, or a revive that follows no loss.
  static void ChangeGameState(GameState gameState);

  // The event a state raises, nullptr for a value outside the five.
  static engine::Event<>* EventOf(GameState gameState);
};

}  // namespace game
