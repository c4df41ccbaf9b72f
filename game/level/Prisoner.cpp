/*
 * Moves a prisoner between being caged, following the hero and waiting out a capture. Interact and
 * LockPrisoner make the switch, and each clears _everyUpdateDis before it subscribes its own
 * per-frame step, so FollowPlayer and CooldownAfterCapture do not run side by side. Both also
 * report to the container, which keeps the count. The handles come from OnCreated and the running
 * speed from OnStart; a capture sets the agent's speed to 0, and the next release puts the stored
 * value back.
 */
#include "game/level/Prisoner.h"

#include "engine/render/BlobShadow.h"
#include "engine/scene/DumpWriter.h"
#include "engine/scene/Engine.h"
#include "game/flow/GameManager.h"
#include "game/level/PrisonersContainer.h"
#include "game/player/Animations.h"
#include "game/player/PlayerMovement.h"
#include "game/services/SoundManager.h"
#include "game/ui/UIIconPointer.h"

namespace game {

void Prisoner::Construct(PlayerMovement& playerMovement, SoundManager& soundManager) {
  _playerMovement = engine::HandleTo(&playerMovement);
  _soundManager = &soundManager;
}

void Prisoner::Interact() {
  // _canResque starts true, so the first rescue needs no wait; it is false only between a capture
  // and the end of its cooldown.
  if (!_canResque) return;
  Traced("freed");
  DisablePointer();
  if (_soundManager) _soundManager->PlaySound(_resqueSound);
  if (engine::Animator* animator = _animator.Get()) animator->SetBool(Animations::Locked, false);
  _isInCage = false;
  if (PrisonersContainer* container = _prisonersContainer.Get()) container->ReleasePrisoner(*this);
  if (engine::Object* cage = _cage.Get()) cage->SetActive(false);
  // Undoes the zero speed a capture leaves behind; without it a prisoner freed again would get
  // destinations but stay where it is.
  if (engine::NavMeshAgent* agent = _navMeshAgent.Get()) agent->SetSpeed(_startSpeed);
  // One step at a time: a second touch does not make it follow twice.
  _everyUpdateDis.Clear();
  _everyUpdateDis.Add(GetEngine().EveryUpdate().Subscribe(this, &Prisoner::FollowPlayer));
}

void Prisoner::LockPrisoner() {
  Traced("locked");
  if (engine::NavMeshAgent* agent = _navMeshAgent.Get()) {
    agent->SetVelocity(engine::Vec3{0.0f});
    agent->SetSpeed(0.0f);
  }
  if (engine::Animator* animator = _animator.Get()) {
    animator->SetBool(Animations::Idle, false);
    animator->SetBool(Animations::Run, false);
    animator->SetBool(Animations::Locked, true);
  }
  _isInCage = true;
  _canResque = false;
  _timer = 0.0f;
  if (PrisonersContainer* container = _prisonersContainer.Get()) container->LockPrisoner(*this);
  if (engine::Object* cage = _cage.Get()) cage->SetActive(true);
  // Ends the following step; otherwise the caged prisoner would still be given the hero's position
  // as its destination each frame.
  _everyUpdateDis.Clear();
  _everyUpdateDis.Add(GetEngine().EveryUpdate().Subscribe(this, &Prisoner::CooldownAfterCapture));
}

void Prisoner::EnablePointers() {
  if (UIIconPointer* pointer = _uIIconPointer.Get()) pointer->EnableIcon();
}

void Prisoner::DisablePointer() {
  if (UIIconPointer* pointer = _uIIconPointer.Get()) pointer->DisableIcon();
}

void Prisoner::CheckFields(engine::FieldCheck& check) {
  if (!GetComponent<engine::NavMeshAgent>()) check.Fail("_navMeshAgent", "a prisoner needs a NavMeshAgent on its object");
  if (!GetComponent<UIIconPointer>()) check.Fail("_uIIconPointer", "a prisoner needs a UIIconPointer on its object");
  // A template is checked on its own, with no parent; placed in a scene, it belongs under the
  // container, which counts only its direct children.
  const engine::Transform* parent = GetTransform().Parent();
  // OnCreated searches further up and could still find a container from a deeper level, but that
  // container would not have listed the prisoner at the start, so its count would be too low.
  if (parent && !parent->GetObject().GetComponent<PrisonersContainer>())
    check.Fail("_prisonersContainer", "a prisoner must be a direct child of the PrisonersContainer's object, "
                                      "which counts it");
  // The negated form also rejects NaN, with which the test in CooldownAfterCapture would end the
  // wait on its first frame.
  if (!(_timeToInteractAfterCapture >= 0.0f)) check.Fail("_timeToInteractAfterCapture", "must not be negative");
}

void Prisoner::OnCreated() {
  _navMeshAgent = engine::HandleTo(GetComponent<engine::NavMeshAgent>());
  _animator = engine::HandleTo(GetComponentInChildren<engine::Animator>(true));
  _prisonersContainer = engine::HandleTo(GetComponentInParent<PrisonersContainer>(true));
  _uIIconPointer = engine::HandleTo(GetComponent<UIIconPointer>());
}

void Prisoner::OnEnabled() { WhileEnabled(GameManager::OnLevelCompleted.Subscribe(this, &Prisoner::HideMesh)); }

void Prisoner::OnStart() {
  if (const engine::NavMeshAgent* agent = _navMeshAgent.Get()) _startSpeed = agent->Speed();
}

// The per-frame step is not held by WhileEnabled, so being disabled does not end it; it is dropped
// here at the latest.
void Prisoner::OnDestroyed() { _everyUpdateDis.Clear(); }

void Prisoner::DumpState(engine::DumpWriter& out) const { out.Bool("caged", _isInCage).Bool("canRescue", _canResque); }

void Prisoner::FollowPlayer() {
  engine::NavMeshAgent* agent = _navMeshAgent.Get();
  const PlayerMovement* hero = _playerMovement.Get();
  if (!agent || !hero) return;
  agent->SetDestination(hero->GetTransform().Position());
  engine::Animator* animator = _animator.Get();
  if (!animator) return;
  const float speed = glm::length(agent->Velocity());
  // Between 0 and 0.1 neither flag changes, so a slow drift does not flip the animation: at 0.05 a
  // running prisoner keeps running and an idle one stays idle.
  if (speed == 0.0f) {
    animator->SetBool(Animations::Idle, true);
    animator->SetBool(Animations::Run, false);
  } else if (speed > 0.1f) {
    animator->SetBool(Animations::Idle, false);
    animator->SetBool(Animations::Run, true);
  }
}

void Prisoner::CooldownAfterCapture() {
  _timer += GetEngine().GetTime().DeltaTime();
  // The wait has to be exceeded, not just reached: with a wait of 2 and frames of 0.5 seconds the
  // timer stands at 2.0 on the fourth frame, and the prisoner is ready on the fifth.
  if (_timer <= _timeToInteractAfterCapture) return;
  _canResque = true;
  // The step drops its own subscription, so the timer stops and "ready" is traced once per
  // capture.
  _everyUpdateDis.Clear();
  Traced("ready");
}

void Prisoner::HideMesh() {
  for (const auto& handle : _allRenderers)
    if (engine::MeshRenderer* renderer = handle.Get()) renderer->SetEnabled(false);
  // The freed prisoner has left in the car: no shadow stays behind on the ground.
  if (auto* shadow = GetObject().GetComponent<engine::BlobShadow>()) shadow->SetEnabled(false);
}

void Prisoner::Traced(const char* what) {
  engine::Trace& trace = GetEngine().GetTrace();
  if (trace.On()) trace.Write("prisoner", {{"object", GetObject().Name()}, {"what", what}});
}

}  // namespace game
