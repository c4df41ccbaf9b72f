/*
 * Starts the car's animation, sounds and smoke together and fades the engine in a routine that
 * runs on across frames. OnStart records the source's volume first, and the fade scales that value
 * by the curve. Parts whose handles are empty are skipped, so the rest still plays.
 */
#include "game/level/CarAnimation.h"

#include <string>

#include "engine/scene/DumpWriter.h"
#include "engine/scene/Engine.h"

namespace game {

void CarAnimation::Play() {
  _isLeaving = true;
  if (engine::Animator* animator = _animator.Get()) animator->SetEnabled(true);
  if (engine::AudioSource* car = _carSound.Get()) car->Play();
  if (engine::AudioSource* door = _doorSound.Get()) door->Play();
  for (const auto& smoke : _smokes)
    if (engine::ParticleSystem* system = smoke.Get()) system->Play();
  // One fade at a time: a fade left running would fight the new one over the volume.
  StopRoutine(_fade);
  _fade = StartRoutine(FadeEngine());
  engine::Trace& trace = GetEngine().GetTrace();
  if (trace.On()) trace.Write("car", {{"object", GetObject().Name()}});
}

void CarAnimation::CheckFields(engine::FieldCheck& check) {
  if (!_animator) check.Fail("_animator", "names no animator for the drive-off");
  if (!_carSound) check.Fail("_carSound", "names no audio source for the engine");
  if (_volumeOverTime.Empty()) check.Fail("_volumeOverTime", "needs at least one key");
  for (std::size_t i = 0; i < _smokes.size(); ++i)
    if (!_smokes[i]) check.Fail("_smokes", "entry " + std::to_string(i) + " names no particle system");
}

void CarAnimation::DumpState(engine::DumpWriter& out) const { out.Bool("leaving", _isLeaving); }

void CarAnimation::OnStart() {
  // Read once here and not in Play, because a replay in mid-fade would take the lowered volume as
  // the full one.
  if (const engine::AudioSource* car = _carSound.Get()) _startVolume = car->Volume();
}

engine::Routine CarAnimation::FadeEngine() {
  engine::AudioSource* car = _carSound.Get();
  // Without a source or clip the duration is 0, so the loop never runs and nothing divides by it.
  const float duration = car && car->Clip() ? car->Clip()->Length() : 0.0f;
  float t = 0.0f;
  while (t < duration) {
    // The handle is read again each frame, as the source may go while the routine waits. A curve
    // value of 0.5 on a start volume of 0.8 sets 0.4.
    if ((car = _carSound.Get())) car->SetVolume(_volumeOverTime.Evaluate(t / duration) * _startVolume);
    co_await engine::NextFrame{};
    t += GetEngine().GetTime().DeltaTime();
  }
}

}  // namespace game
