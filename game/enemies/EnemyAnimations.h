#pragma once

#include <memory>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Handle.h"
#include "engine/scene/Component.h"

namespace game {

class Enemy;
class SoundManager;

// On the guard's animated model: the capture moment of the attack clip, where the blow lands.
// A caught hero ends the level; a caught prisoner goes back into its cage and the guard patrols
// again.
class EnemyAnimations : public engine::Component {
 public:
  static void Describe(engine::Fields<EnemyAnimations>& f) {
    f.Field("_kickSound", &EnemyAnimations::_kickSound).Operation("Capture", &EnemyAnimations::Capture);
  }

  void Construct(SoundManager& soundManager) { _soundManager = &soundManager; }

  // Called by the attack clip. The blow lands only while its guard is alive, attacking, and the
  // level is still being played: a second guard's blow in the frame of the first, or one in the
  // frame the level is won, does nothing but end its animation.
  void Capture();

  void CheckFields(engine::FieldCheck& check) override;
  void OnCreated() override;

 private:
  bool CaptureCounts(const Enemy& enemy) const;
  void TraceCapture(const Enemy& enemy, const engine::Object& target) const;

  engine::Handle<Enemy> _enemy;
  engine::Handle<engine::Animator> _animator;
  SoundManager* _soundManager = nullptr;
  std::shared_ptr<engine::AudioClip> _kickSound;
};

}  // namespace game
