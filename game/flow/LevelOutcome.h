#pragma once

#include <optional>

#include "game/flow/GameState.h"

namespace game {

// How the level being played has ended, if it has. A level has one outcome: the first of
// LevelCompleted and GameOver holds, and the other is refused, so a win is never followed by a
// capture (both panels open, a revive sends the guards back after the win) nor a capture by a
// touch of the exit. A Revive clears a loss and play goes on; Preporations begins a new level.
//
// GameManager::ChangeGameState asks it before it raises a state, so a refused state raises
// nothing. Those who would raise an outcome (the guard's capture, the exit) ask IsPlaying first,
// so that a refused outcome also makes no sound and plays no animation of its own.
class LevelOutcome {
 public:
  LevelOutcome() = delete;

  // Neither won nor lost (yet, or again after a revive).
  static bool IsPlaying() { return !_decided.has_value(); }
  // LevelCompleted or GameOver once the level has ended; nothing while it is played.
  static std::optional<GameState> Decided() { return _decided; }

  // Whether state may be raised now, taking its effect on the outcome: Preporations begins the
  // level afresh; LevelCompleted and GameOver decide it while it is played and are refused once
  // it is decided; Revive clears a loss and is refused otherwise; GameStarted always passes.
  static bool Admit(GameState state);

 private:
  static inline std::optional<GameState> _decided;
};

}  // namespace game
