#pragma once

#include <memory>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Handle.h"
#include "engine/core/Subscription.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Component.h"
#include "game/level/IInteractable.h"

namespace game {

class PlayerMovement;
class PrisonersContainer;
class SoundManager;
class UIIconPointer;

// A prisoner locked in a cage. A touch of the hero frees it, and it runs after the hero over
// the navmesh; a guard that catches it locks it in again on the spot, and it can be freed
// again only after a wait. Its container counts the prisoners still locked.
class Prisoner : public engine::Component, public IInteractable {
 public:
  static void Describe(engine::Fields<Prisoner>& f) {
    f.Field("_resqueSound", &Prisoner::_resqueSound)
        .Field("_cage", &Prisoner::_cage)
        .Field("_allRenderers", &Prisoner::_allRenderers)
        .Field("_timeToInteractAfterCapture", &Prisoner::_timeToInteractAfterCapture);
  }

  void Construct(PlayerMovement& playerMovement, SoundManager& soundManager);

  // Frees the prisoner unless it is waiting after a capture. A touch on a prisoner already
  // following the hero frees it again: the sound plays and the count is announced once more.
  void Interact() override;
  // A guard caught it: back in the cage, and it waits before it can be freed again.
  void LockPrisoner();
  void EnablePointers();
  void DisablePointer();

  bool IsInCage() const { return _isInCage; }
  bool CanResque() const { return _canResque; }

  void CheckFields(engine::FieldCheck& check) override;
  void OnCreated() override;
  void OnEnabled() override;
  void OnStart() override;
  void OnDestroyed() override;
  // "caged" and "canRescue".
  void DumpState(engine::DumpWriter& out) const override;

 private:
  void FollowPlayer();
  void CooldownAfterCapture();
  void HideMesh();
  void Traced(const char* what);

  engine::Handle<engine::NavMeshAgent> _navMeshAgent;
  engine::Handle<PlayerMovement> _playerMovement;
  engine::Handle<engine::Animator> _animator;
  engine::Handle<PrisonersContainer> _prisonersContainer;
  SoundManager* _soundManager = nullptr;
  engine::Handle<UIIconPointer> _uIIconPointer;
  std::shared_ptr<engine::AudioClip> _resqueSound;
  engine::Handle<engine::Object> _cage;
  std::vector<engine::Handle<engine::MeshRenderer>> _allRenderers;
  float _startSpeed = 0.0f;
  bool _isInCage = true;
  bool _canResque = true;
  float _timer = 0.0f;
  float _timeToInteractAfterCapture = 0.0f;
  // The current per-frame step: following the hero, or the wait after a capture.
  engine::SubscriptionSet _everyUpdateDis;
};

}  // namespace game
