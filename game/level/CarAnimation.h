#pragma once

#include <vector>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Curve.h"
#include "engine/core/Handle.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/Component.h"

namespace game {

// The getaway car waiting at the exit. It stands parked, its drive-off animation switched off,
// until the exit plays it: then it drives away with its engine and door sounds and exhaust
// smoke, the engine fading by a curve over the length of its clip.
class CarAnimation : public engine::Component {
 public:
  static void Describe(engine::Fields<CarAnimation>& f) {
    f.Field("_animator", &CarAnimation::_animator)
        .Field("_smokes", &CarAnimation::_smokes)
        .Field("_carSound", &CarAnimation::_carSound)
        .Field("_doorSound", &CarAnimation::_doorSound)
        .Field("_volumeOverTime", &CarAnimation::_volumeOverTime);
  }

  // Drives off. A second call starts the sounds, the smoke and the fade over.
  void Play();
  bool IsLeaving() const { return _isLeaving; }

  void CheckFields(engine::FieldCheck& check) override;
  // "leaving": whether the car has been played.
  void DumpState(engine::DumpWriter& out) const override;
  void OnStart() override;

 private:
  engine::Routine FadeEngine();

  engine::Handle<engine::Animator> _animator;
  std::vector<engine::Handle<engine::ParticleSystem>> _smokes;
  engine::Handle<engine::AudioSource> _carSound;
  engine::Handle<engine::AudioSource> _doorSound;
  // The engine's volume factor over the clip, by normalised time 0..1.
  engine::Curve _volumeOverTime;
  // The engine source's own volume, as the designer set it.
  float _startVolume = 1.0f;
  bool _isLeaving = false;
  engine::RoutineHandle _fade;
};

}  // namespace game
