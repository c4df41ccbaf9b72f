#pragma once

#include <memory>

#include "engine/audio/AudioClip.h"
#include "engine/core/Handle.h"
#include "engine/scene/Component.h"

namespace game {

class SoundManager;

// A prop that keeps turning to face its target, every frame, and beeps when its animation
// calls for it (the clip event PlayPipSound).
class LookAt : public engine::Component {
 public:
  static void Describe(engine::Fields<LookAt>& f) {
    f.Field("_target", &LookAt::_target)
        .Field("_alarmSound", &LookAt::_alarmSound)
        .Operation("PlayPipSound", &LookAt::PlayPipSound);
  }

  void Construct(SoundManager& soundManager) { _soundManager = &soundManager; }

  void PlayPipSound();

  void CheckFields(engine::FieldCheck& check) override;
  void OnUpdate() override;

 private:
  engine::Handle<engine::Object> _target;
  std::shared_ptr<engine::AudioClip> _alarmSound;
  SoundManager* _soundManager = nullptr;
};

}  // namespace game
