#pragma once

#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Handle.h"
#include "engine/scene/Component.h"
#include "engine/scene/Fields.h"

namespace engine {
class Animator;
class Collider;
}  // namespace engine

namespace game {

class Enemy;
class PlayerMovement;
class SoundManager;

// A security camera. When the hero walks into its watched zone without hiding (CameraDetection
// tells it), it sounds the alarm: every living guard within the alarm radius is sent after the
// hero at once, whatever it was doing, and the camera shows its alarm ("Detected") until
// _timeToStopAlarm seconds after the latest alarm. Between a game over and the revive it raises
// none; a won level does not stop it.
class CameraObject : public engine::Component {
 public:
  static void Describe(engine::Fields<CameraObject>& f) {
    f.Field("_alarmRadius", &CameraObject::_alarmRadius)
        .Field("_alarmMask", &CameraObject::_alarmMask)
        .Field("_timeToStopAlarm", &CameraObject::_timeToStopAlarm)
        .Field("_alarmSound", &CameraObject::_alarmSound);
  }

  CameraObject();
  ~CameraObject() override;

  void Construct(PlayerMovement& playerMovement, SoundManager& soundManager);

  // Called by the watched zone as a hero who is not hiding enters it.
  void TriggerAlarm();
  void GameOver();
  void Revive();

  // Whether the camera shows its alarm now.
  bool AlarmOn() const { return _alarmOn; }

  void CheckFields(engine::FieldCheck& check) override;
  void OnCreated() override;
  void OnEnabled() override;
  // "alarm" (the alarm shows) and "locked" (a game over holds it).
  void DumpState(engine::DumpWriter& out) const override;

 private:
  engine::Routine StopAlarm();
  void SetDetected(bool detected);
  // The living guards among the colliders in the alarm sphere, each once, in the order the
  // query found them.
  void CollectGuards();

  float _alarmRadius = 8.0f;
  engine::LayerMask _alarmMask;
  bool _isGameOver = false;
  PlayerMovement* _playerMovement = nullptr;
  SoundManager* _soundManager = nullptr;
  engine::Handle<engine::Animator> _animator;
  float _timeToStopAlarm = 2.0f;
  std::shared_ptr<engine::AudioClip> _alarmSound;
  engine::RoutineHandle _alarmRoutine;
  bool _alarmOn = false;
  // Kept between alarms, so an alarm allocates nothing once they have grown.
  std::vector<engine::Collider*> _inSphere;
  std::vector<Enemy*> _guards;
};

}  // namespace game
