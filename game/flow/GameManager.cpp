/*
 * Looks up the event of a state and raises it once LevelOutcome has admitted the state.
 */
#include "game/flow/GameManager.h"

#include "game/flow/LevelOutcome.h"

namespace game {

void GameManager::ChangeGameState(GameState gameState) {
  engine::Event<>* event = EventOf(gameState);
  // Admit records the outcome as it answers, so handlers raised below already see the new one.
  if (!event || !LevelOutcome::Admit(gameState)) return;
  if (event->Count() > 0) event->Raise();
}

engine::Event<>* GameManager::EventOf(GameState gameState) {
  switch (gameState) {
    case GameState::Preporations: return &OnPreporationsStarted;
    case GameState::GameStarted: return &OnGameStarted;
    case GameState::LevelCompleted: return &OnLevelCompleted;
    case GameState::Revive: return &OnRevived;
    case GameState::GameOver: return &OnGameOver;
  }
  return nullptr;
}

}  // namespace game
