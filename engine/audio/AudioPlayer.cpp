/*
 * Keeps one sound's playing state and clock, and mirrors them onto an OpenAL voice while it holds
 * one. The device moves the clock through Advance, so a sound ends or wraps on time even when it
 * is silent. Setters store their value and pass it to a held voice; StartVoice sends all of them
 * to a new one.
 */
#include "engine/audio/AudioPlayer.h"

#include <AL/al.h>

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"

namespace engine {

// std::clamp would hand a NaN back, since comparisons with it are false, so NaN is caught first.
float AudioPlayer::ClampVolume(float volume) { return std::isnan(volume) ? 0.0f : std::clamp(volume, 0.0f, 1.0f); }

float AudioPlayer::ClampPitch(float pitch) { return std::isnan(pitch) ? 1.0f : std::clamp(pitch, 0.0f, kMaxPitch); }

AudioPlayer::AudioPlayer(AudioDevice& device) : device_(&device) { device.Attach(*this); }

AudioPlayer::~AudioPlayer() {
  if (device_ == nullptr) return;
  ReleaseVoice();
  device_->Detach(*this);
}

void AudioPlayer::SetClip(std::shared_ptr<const AudioClip> clip) {
  if (clip == clip_) return;
  // Stopping first takes the old buffer off the voice while the old clip is still held.
  Stop();
  clip_ = std::move(clip);
  buffer_ = device_ != nullptr ? device_->BufferFor(clip_) : 0;
}

void AudioPlayer::SetVolume(float volume) {
  volume_ = ClampVolume(volume);
  if (!HasVoice()) return;
  device_->MakeCurrent();
  alSourcef(device_->VoiceSource(voice_), AL_GAIN, volume_);
}

void AudioPlayer::SetPitch(float pitch) {
  pitch_ = ClampPitch(pitch);
  if (!HasVoice()) return;
  device_->MakeCurrent();
  alSourcef(device_->VoiceSource(voice_), AL_PITCH, pitch_);
}

void AudioPlayer::SetLoop(bool loop) {
  loop_ = loop;
  if (!HasVoice()) return;
  device_->MakeCurrent();
  alSourcei(device_->VoiceSource(voice_), AL_LOOPING, loop_ ? AL_TRUE : AL_FALSE);
}

void AudioPlayer::Play() {
  if (clip_ == nullptr) return;
  playing_ = true;
  time_ = 0.0f;
  if (device_ == nullptr || buffer_ == 0) return;
  // A held voice is reused, so calling Play again restarts the sound from its beginning.
  const int voice = HasVoice() ? voice_ : device_->TakeVoice(*this);
  if (voice >= 0) StartVoice(voice);
}

void AudioPlayer::Stop() {
  playing_ = false;
  time_ = 0.0f;
  ReleaseVoice();
}

void AudioPlayer::Advance(float dt) {
  if (!playing_) return;
  time_ += dt * pitch_;
  // clip_ is set here: Play refuses to start without one, and SetClip stops the player before
  // changing it.
  const float length = clip_->Length();
  if (time_ < length) return;
  if (loop_ && length > 0.0f) {
    // A 2 s clip that reaches 2.4 s goes on at 0.4 s; the voice wraps by itself through
    // AL_LOOPING. An empty clip stops instead, as fmod by 0 gives NaN.
    time_ = std::fmod(time_, length);
  } else {
    Stop();
  }
}

// Sets the voice up from scratch, since it may come from another player mid-sound, and
// starts it at the player's own time; while the device is paused it waits there, rewound to
// the initial state, for the pause to end.
void AudioPlayer::StartVoice(int voice) {
  voice_ = voice;
  device_->MakeCurrent();
  const ALuint source = device_->VoiceSource(voice);
  alSourceRewind(source);
  alSourcei(source, AL_BUFFER, static_cast<ALint>(buffer_));
  alSourcef(source, AL_GAIN, volume_);
  alSourcef(source, AL_PITCH, pitch_);
  alSourcei(source, AL_LOOPING, loop_ ? AL_TRUE : AL_FALSE);
  // Set after the buffer, because the offset is a place within it.
  alSourcef(source, AL_SEC_OFFSET, time_);
  if (!device_->Paused()) alSourcePlay(source);
}

void AudioPlayer::ReleaseVoice() {
  if (!HasVoice()) return;
  const int voice = std::exchange(voice_, -1);
  device_->ReleaseVoice(voice);
}

// Makes no OpenAL calls, because the device's destructor stops and deletes the sources itself.
void AudioPlayer::LoseDevice() {
  device_ = nullptr;
  buffer_ = 0;
  voice_ = -1;
}

float AudioPlayer::Remaining() const { return clip_->Length() - time_; }

}  // namespace engine
