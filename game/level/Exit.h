#pragma once

#include <memory>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Event.h"
#include "engine/core/Handle.h"
#include "engine/scene/Component.h"
#include "game/level/ExitState.h"
#include "game/level/IInteractable.h"

namespace game {

class CarAnimation;
class EnemiesContainer;
class PrisonersContainer;
class SoundManager;
class UIManager;

// The level's way out and its objective. Its gates are open from the start, once every prisoner
// is saved (and shut again while one is re-caught), or once every guard is killed; touching the
// exit completes the level and the getaway car drives off. The exit does not ask whether its
// gates are open: they stand between the hero and the exit's trigger, and are not under it.
class Exit : public engine::Component, public IInteractable {
 public:
  static void Describe(engine::Fields<Exit>& f) {
    f.Field("_exitState", &Exit::_exitState)
        .Field("_exitOpenAnimator", &Exit::_exitOpenAnimator)
        .Field("_carAnimation", &Exit::_carAnimation)
        .Field("_objectivesCompleted", &Exit::_objectivesCompleted);
  }

  void Construct(EnemiesContainer& enemiesContainer, PrisonersContainer& prisonersContainer, UIManager& uIManager,
                 SoundManager& soundManager);
  // Completes the level and plays the car; once the level is won or lost, a touch does nothing.
  void Interact() override;

  ExitState GetExitState() const { return _exitState; }
  bool IsOpen() const { return _isOpen; }

  // Raised once, as the exit sets itself up, with the level's objective.
  engine::Event<ExitState> OnExitStateUpdated;

  void CheckFields(engine::FieldCheck& check) override;
  // "objective" (its name) and "open": whether the gates are open.
  void DumpState(engine::DumpWriter& out) const override;
  void OnEnabled() override;
  void OnStart() override;

 private:
  void Setup();
  void OpenExitGates();
  void CloseExitGates();
  void CheckDoorState(int amount);
  void TraceGates();

  ExitState _exitState = ExitState::Open;
  EnemiesContainer* _enemiesContainer = nullptr;
  PrisonersContainer* _prisonersContainer = nullptr;
  UIManager* _uiManager = nullptr;
  SoundManager* _soundManager = nullptr;
  engine::Handle<engine::Animator> _exitOpenAnimator;
  engine::Handle<CarAnimation> _carAnimation;
  std::shared_ptr<engine::AudioClip> _objectivesCompleted;
  bool _isOpen = false;
};

}  // namespace game
