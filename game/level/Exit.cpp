#include "game/level/Exit.h"

#include "engine/scene/DumpWriter.h"
#include "engine/scene/Engine.h"
#include "game/enemies/EnemiesContainer.h"
#include "game/flow/GameManager.h"
#include "game/flow/LevelOutcome.h"
#include "game/level/CarAnimation.h"
#include "game/level/PrisonersContainer.h"
#include "game/player/Animations.h"
#include "game/services/SoundManager.h"
#include "game/ui/UIManager.h"

namespace game {

void Exit::Construct(EnemiesContainer& enemiesContainer, PrisonersContainer& prisonersContainer, UIManager& uIManager,
                     SoundManager& soundManager) {
  _enemiesContainer = &enemiesContainer;
  _prisonersContainer = &prisonersContainer;
  _uiManager = &uIManager;
  _soundManager = &soundManager;
}

void Exit::Interact() {
  // One outcome a level: a touch after a win or a capture neither wins again nor plays the car.
  if (!LevelOutcome::IsPlaying()) return;
  GameManager::ChangeGameState(GameState::LevelCompleted);
  if (CarAnimation* car = _carAnimation.Get()) car->Play();
}

void Exit::CheckFields(engine::FieldCheck& check) {
  if (!_exitOpenAnimator) check.Fail("_exitOpenAnimator", "names no animator for the exit gates");
  if (!_carAnimation) check.Fail("_carAnimation", "names no getaway car");
}

void Exit::DumpState(engine::DumpWriter& out) const {
  out.String("objective", NameOf(_exitState)).Bool("open", _isOpen);
}

// The gates follow the objective's roster for as long as the exit is enabled, from before the
// rosters announce their first count.
void Exit::OnEnabled() {
  if (_exitState == ExitState::Enemies && _enemiesContainer)
    WhileEnabled(_enemiesContainer->OnAllEnemiesDestroid.Subscribe(this, &Exit::OpenExitGates));
  if (_exitState == ExitState::Prisoners && _prisonersContainer)
    WhileEnabled(_prisonersContainer->OnPrisonersAmountChanged.Subscribe(this, &Exit::CheckDoorState));
}

void Exit::OnStart() { Setup(); }

void Exit::Setup() {
  if (_exitState == ExitState::Open) {
    OpenExitGates();
  } else {
    TraceGates();
  }
  if (_uiManager) _uiManager->SetupObjectives(_exitState);
  if (OnExitStateUpdated.Count() > 0) OnExitStateUpdated.Raise(_exitState);
}

void Exit::OpenExitGates() {
  // Opening open gates again, when a roster repeats a count of 0, would sound the objective
  // again for nothing.
  if (_isOpen) return;
  _isOpen = true;
  if (_exitState != ExitState::Open && _soundManager) _soundManager->PlaySound(_objectivesCompleted);
  if (engine::Animator* gates = _exitOpenAnimator.Get()) gates->SetBool(Animations::Open, true);
  TraceGates();
}

void Exit::CloseExitGates() {
  _isOpen = false;
  if (engine::Animator* gates = _exitOpenAnimator.Get()) gates->SetBool(Animations::Open, false);
  TraceGates();
}

void Exit::CheckDoorState(int amount) {
  if (amount == 0) {
    OpenExitGates();
  } else if (_isOpen) {
    CloseExitGates();
  }
}

void Exit::TraceGates() {
  engine::Trace& trace = GetEngine().GetTrace();
  if (trace.On()) trace.Write("exit", {{"open", _isOpen}, {"objective", NameOf(_exitState)}});
}

}  // namespace game
