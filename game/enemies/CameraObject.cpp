/*
 * Runs one camera's alarm from the call of its watched zone to the timed switch-off. TriggerAlarm
 * shows the alarm, finds the guards in a sphere around the camera, gives each a new chase after
 * the hero and starts StopAlarm, which waits and switches the display off. Game over and revive
 * only close and open the gate at the top of TriggerAlarm; an alarm already showing still runs out
 * on its timer.
 */
#include "game/enemies/CameraObject.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/scene/DumpWriter.h"
#include "engine/scene/Engine.h"
#include "engine/scene/FieldCheck.h"
#include "game/enemies/Enemy.h"
#include "game/flow/GameManager.h"
#include "game/player/Animations.h"
#include "game/player/PlayerMovement.h"
#include "game/services/SoundManager.h"
#include "game/ui/Helper.h"

namespace game {

CameraObject::CameraObject() {
  _inSphere.reserve(16);
  _guards.reserve(8);
}

CameraObject::~CameraObject() = default;

void CameraObject::Construct(PlayerMovement& playerMovement, SoundManager& soundManager) {
  _playerMovement = &playerMovement;
  _soundManager = &soundManager;
}

void CameraObject::CheckFields(engine::FieldCheck& check) {
  // The negated comparison also fails for NaN, and isfinite turns away infinity, which passes the
  // first test.
  if (!(_alarmRadius >= 0.0f) || !std::isfinite(_alarmRadius))
    check.Fail("_alarmRadius", "must be a distance of 0 or more: guards within it are alerted");
  if (!(_timeToStopAlarm >= 0.0f) || !std::isfinite(_timeToStopAlarm))
    check.Fail("_timeToStopAlarm", "must be seconds of 0 or more: the alarm shows that long");
  if (!GetComponentInChildren<engine::Animator>(true))
    check.Fail("_animator", "the camera needs an Animator on its object or below it to show its alarm");
}

void CameraObject::OnCreated() { _animator = engine::HandleTo(GetComponentInChildren<engine::Animator>(true)); }

void CameraObject::OnEnabled() {
  WhileEnabled(GameManager::OnGameOver.Subscribe(this, &CameraObject::GameOver));
  WhileEnabled(GameManager::OnRevived.Subscribe(this, &CameraObject::Revive));
}

void CameraObject::GameOver() { _isGameOver = true; }

void CameraObject::Revive() { _isGameOver = false; }

void CameraObject::TriggerAlarm() {
  if (_isGameOver) return;
  SetDetected(true);
  if (_soundManager && _alarmSound) _soundManager->PlaySound(_alarmSound);
  // Emptied before the hero is tested for, so without one the trace reports 0 guards and not those
  // of the last alarm.
  _guards.clear();
  if (_playerMovement) CollectGuards();
  for (Enemy* guard : _guards) {
    // The chase has to exist before the change: ChasingState() is null for a guard that has not
    // chased yet.
    guard->CreateNewChasingState(_playerMovement->GetObject());
    guard->ChangeState(guard->ChasingState());
  }
  engine::Trace& trace = GetEngine().GetTrace();
  if (trace.On()) trace.Write("alarm", {{"object", GetObject().Name()}, {"guards", static_cast<int>(_guards.size())}});
  // The switch-off is due after every alarm, also one that found nothing in its sphere: an
  // alarm that reached no guard must not show for the rest of the level.
  StopRoutine(_alarmRoutine);
  // The wait starts afresh: with 2 seconds set, alarms at 0 and 1.5 show until 3.5, not 2.
  _alarmRoutine = StartRoutine(StopAlarm());
}

void CameraObject::CollectGuards() {
  _inSphere.clear();
  if (const engine::Physics* physics = GetEngine().GetSystem<engine::Physics>())
    physics->OverlapSphere(GetTransform().Position(), _alarmRadius, _alarmMask, _inSphere);
  for (engine::Collider* collider : _inSphere) {
    Enemy* guard = collider->GetObject().GetComponent<Enemy>();
    // A guard with several colliders on its object can turn up once for each.
    if (guard && !guard->IsDead() && std::find(_guards.begin(), _guards.end(), guard) == _guards.end())
      _guards.push_back(guard);
  }
}

engine::Routine CameraObject::StopAlarm() {
  co_await Helper::GetWait(_timeToStopAlarm);
  // Forgets the routine as it ends, so the next alarm does not try to stop a finished one.
  _alarmRoutine = {};
  SetDetected(false);
  engine::Trace& trace = GetEngine().GetTrace();
  if (trace.On()) trace.Write("alarmOff", {{"object", GetObject().Name()}});
}

void CameraObject::SetDetected(bool detected) {
  _alarmOn = detected;
  if (engine::Animator* animator = _animator.Get()) animator->SetBool(Animations::Detected, detected);
}

void CameraObject::DumpState(engine::DumpWriter& out) const { out.Bool("alarm", _alarmOn).Bool("locked", _isGameOver); }

}  // namespace game
