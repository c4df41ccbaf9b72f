/*
 * Keeps the outcome in a static, so it outlasts scene loads until Preporations or Revive clears
 * it.
 */
#include "game/flow/LevelOutcome.h"

namespace game {

bool LevelOutcome::Admit(GameState state) {
  switch (state) {
    case GameState::Preporations:
      _decided.reset();
      return true;
    case GameState::GameStarted:
      return true;
    case GameState::LevelCompleted:
    case GameState::GameOver:
      if (_decided) return false;
      _decided = state;
      return true;
    case GameState::Revive:
      // An undecided outcome also compares unequal, so a revive during play is refused.
      if (_decided != GameState::GameOver) return false;
      _decided.reset();
      return true;
  }
  return false;
}

}  // namespace game
