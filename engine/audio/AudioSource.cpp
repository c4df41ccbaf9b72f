/*
 * Holds a component's sound settings and passes them to an AudioPlayer that does the playing. Each
 * setter stores the value and then forwards it, so what is set while Player() returns null still
 * reaches a player made later. OnCreated tries to make the player up front, enabling may start it,
 * disabling stops it and OnDestroyed frees it.
 */
#include "engine/audio/AudioSource.h"

#include <string>
#include <utility>

#include "engine/audio/Audio.h"
#include "engine/scene/Engine.h"

namespace engine {

void AudioSource::Describe(Fields<AudioSource>& f) {
  f.Field("clip", &AudioSource::clip_)
      .Field("volume", &AudioSource::volume_)
      .Field("pitch", &AudioSource::pitch_)
      .Field("loop", &AudioSource::loop_)
      .Field("playOnAwake", &AudioSource::playOnAwake_)
      .Operation("Play", &AudioSource::Play)
      .Operation("Stop", &AudioSource::Stop);
}

void AudioSource::SetClip(std::shared_ptr<AudioClip> clip) {
  clip_ = std::move(clip);
  if (AudioPlayer* player = Player()) player->SetClip(clip_);
}

void AudioSource::SetVolume(float volume) {
  volume_ = AudioPlayer::ClampVolume(volume);
  if (AudioPlayer* player = Player()) player->SetVolume(volume_);
}

void AudioSource::SetPitch(float pitch) {
  pitch_ = AudioPlayer::ClampPitch(pitch);
  if (AudioPlayer* player = Player()) player->SetPitch(pitch_);
}

void AudioSource::SetLoop(bool loop) {
  loop_ = loop;
  if (AudioPlayer* player = Player()) player->SetLoop(loop);
}

void AudioSource::Play() {
  if (AudioPlayer* player = Player()) player->Play();
}

void AudioSource::Stop() {
  // Goes to player_ directly, not through Player(), so stopping neither makes a player nor logs
  // the missing-system warning.
  if (player_ != nullptr) player_->Stop();
}

void AudioSource::CheckFields(FieldCheck& check) {
  // Written as negated ranges so that NaN, for which both comparisons are false, is reported too.
  if (!(volume_ >= 0.0f && volume_ <= 1.0f)) check.Fail("volume", "must be between 0 and 1");
  if (!(pitch_ >= 0.0f && pitch_ <= AudioPlayer::kMaxPitch)) check.Fail("pitch", "must be between 0 and 4");
}

void AudioSource::OnCreated() { Player(); }

void AudioSource::OnEnabled() {
  if (playOnAwake_) Play();
}

void AudioSource::OnDisabled() { Stop(); }

void AudioSource::OnDestroyed() { player_.reset(); }

// The player is made on first use rather than at construction, because a component has no
// engine to find the Audio system in until it sits on an object; the designer values are
// in place by then.
AudioPlayer* AudioSource::Player() {
  if (player_ != nullptr) return player_.get();
  Audio* audio = GetEngine().GetSystem<Audio>();
  if (audio == nullptr) {
    // Calls come back here as long as there is no player, so the flag keeps it to one warning per
    // source.
    if (!warned_) {
      GetEngine().GetLog().Warning(GetObject().Path() + ": AudioSource: the engine has no Audio system; it stays silent");
      warned_ = true;
    }
    return nullptr;
  }
  player_ = std::make_unique<AudioPlayer>(audio->Device());
  // The fresh player starts at its defaults; without the clip a following Play would do nothing.
  player_->SetClip(clip_);
  player_->SetVolume(volume_);
  player_->SetPitch(pitch_);
  player_->SetLoop(loop_);
  return player_.get();
}

}  // namespace engine
