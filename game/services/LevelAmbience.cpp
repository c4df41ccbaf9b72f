/*
 * Runs the level's ambient loop on the object's AudioSource, driven by the game's static events
 * and the sound switch. Starting, ending and reviving all go through Fade, which keeps a single
 * routine moving the volume; switching the sound off bypasses it and stops at once. _ended
 * remembers that the level is over, so that a change to the progress record does not bring the
 * loop back before a revive.
 */
#include "game/services/LevelAmbience.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/DumpWriter.h"
#include "engine/scene/Engine.h"
#include "game/flow/GameManager.h"
#include "game/flow/PlayerResources.h"
#include "game/services/SoundManager.h"
#include "game/services/SoundSwitch.h"

namespace game {

void LevelAmbience::CheckFields(engine::FieldCheck& check) {
  if (!_loop) {
    check.Fail("_loop", "names no ambient loop");
  } else if (!_loop->SeamlessLoop()) {
    check.Fail("_loop", "\"" + _loop->Name() + "\" is no loop: its recipe does not set \"loop\": true");
  }
  // Written as negated ranges so that NaN fails too. An infinite _fadeTime is refused because the
  // loop in FadeTo would never finish.
  if (!(_volume >= 0.0f && _volume <= 1.0f)) check.Fail("_volume", "must be between 0 and 1");
  if (!(_fadeTime >= 0.0f) || !std::isfinite(_fadeTime)) check.Fail("_fadeTime", "must be 0 or more seconds");
  if (!GetObject().GetComponent<engine::AudioSource>())
    check.Fail("_loop", "needs an AudioSource on its own object to play the loop on");
}

void LevelAmbience::OnCreated() {
  _source = engine::HandleTo(GetObject().GetComponent<engine::AudioSource>());
  if (engine::AudioSource* source = _source.Get()) {
    source->SetClip(_loop);
    source->SetLoop(true);
    // OnStart decides whether the loop begins, after asking the sound switch.
    source->SetPlayOnAwake(false);
  }
}

void LevelAmbience::OnEnabled() {
  WhileEnabled(GameManager::OnGameOver.Subscribe(this, &LevelAmbience::LevelLost));
  WhileEnabled(GameManager::OnLevelCompleted.Subscribe(this, &LevelAmbience::LevelEnded));
  WhileEnabled(GameManager::OnRevived.Subscribe(this, &LevelAmbience::Revived));
  // The HUD's sound button, the small sound control and the publisher's settings menu all flip
  // the switch in the progress record.
  WhileEnabled(PlayerResources::OnPlayerDataChanged.Subscribe(this, &LevelAmbience::FollowSoundSwitch));
}

void LevelAmbience::OnStart() {
  if (SoundSwitch::IsOn()) Begin();
}

void LevelAmbience::DumpState(engine::DumpWriter& out) const {
  const engine::AudioSource* source = _source.Get();
  out.Bool("playing", source && source->IsPlaying()).Float("volume", source ? source->Volume() : 0.0f);
}

void LevelAmbience::Begin() {
  engine::AudioSource* source = _source.Get();
  if (!source) return;
  // FadeTo starts from the source's present volume, so this makes the loop rise from silence.
  source->SetVolume(0.0f);
  source->Play();
  TracePlaying(true);
  Fade(_volume);
}

void LevelAmbience::LevelLost() {
  LevelEnded();
  if (_soundManager) _soundManager->PlaySound(_loseSting);
}

void LevelAmbience::LevelEnded() {
  // Set even when nothing is playing: with the sound off at the end, switching it on later must
  // not start the loop.
  _ended = true;
  const engine::AudioSource* source = _source.Get();
  if (source && source->IsPlaying()) Fade(0.0f);
}

void LevelAmbience::Revived() {
  _ended = false;
  const engine::AudioSource* source = _source.Get();
  if (!source || !SoundSwitch::IsOn()) return;
  // Still fading out from the loss: it turns round where it is.
  if (source->IsPlaying()) {
    Fade(_volume);
  } else {
    Begin();
  }
}

// Told of every change to the progress record; only the sound switch matters here.
void LevelAmbience::FollowSoundSwitch() {
  const engine::AudioSource* source = _source.Get();
  if (!source) return;
  if (!SoundSwitch::IsOn()) {
    if (source->IsPlaying()) Silence();
  } else if (!_ended && !source->IsPlaying()) {
    Begin();
  }
}

void LevelAmbience::Silence() {
  // The fade goes first; left running, it would keep changing the volume and, if fading out, trace
  // the stop a second time.
  StopRoutine(_fade);
  if (engine::AudioSource* source = _source.Get()) source->Stop();
  TracePlaying(false);
}

void LevelAmbience::Fade(float volume) {
  // Two fades at once would both write the volume each frame.
  StopRoutine(_fade);
  _fade = StartRoutine(FadeTo(volume));
}

// Evenly over _fadeTime of game time, from wherever the volume stands; a fade to silence ends
// the loop.
engine::Routine LevelAmbience::FadeTo(float volume) {
  engine::AudioSource* source = _source.Get();
  if (!source) co_return;
  const float from = source->Volume();
  // From 0 to 0.3 over 0.5 s, the volume is 0.15 after 0.25 s. A _fadeTime of 0 skips the loop,
  // and with it the division.
  for (float t = 0.0f; t < _fadeTime; t += GetEngine().GetTime().DeltaTime()) {
    source->SetVolume(from + (volume - from) * (t / _fadeTime));
    co_await engine::NextFrame{};
  }
  // The loop ends without a step at exactly _fadeTime, so the target is set here.
  source->SetVolume(volume);
  if (volume > 0.0f) co_return;
  source->Stop();
  TracePlaying(false);
}

void LevelAmbience::TracePlaying(bool playing) {
  engine::Trace& trace = GetEngine().GetTrace();
  if (!trace.On() || !_loop) return;
  trace.Write("ambience", {{"object", GetObject().Name()}, {"clip", _loop->Name()}, {"playing", playing}});
}

}  // namespace game
