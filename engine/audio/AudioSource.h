#pragma once

#include <memory>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioPlayer.h"
#include "engine/scene/Component.h"

namespace engine {

// A scene object's sound, played on the engine's Audio system. Designer fields:
//   clip         the sound clip's name (game/content/sounds/<name>.json), or null
//   volume       0..1, default 1
//   pitch        0..4, default 1; also the playback speed
//   loop         default false
//   playOnAwake  default false: play each time the source is enabled
// A source stops when it is disabled. Play on a playing source restarts it.
class AudioSource : public Component {
 public:
  static void Describe(Fields<AudioSource>& f);

  const std::shared_ptr<AudioClip>& Clip() const { return clip_; }
  // A different clip stops the source.
  void SetClip(std::shared_ptr<AudioClip> clip);
  // Clamped to 0..1.
  float Volume() const { return volume_; }
  void SetVolume(float volume);
  // Clamped to 0..AudioPlayer::kMaxPitch.
  float Pitch() const { return pitch_; }
  void SetPitch(float pitch);
  bool Loop() const { return loop_; }
  void SetLoop(bool loop);
  bool PlayOnAwake() const { return playOnAwake_; }
  void SetPlayOnAwake(bool playOnAwake) { playOnAwake_ = playOnAwake; }

  void Play();
  void Stop();
  bool IsPlaying() const { return player_ != nullptr && player_->IsPlaying(); }
  // Seconds into the clip; 0 when stopped.
  float Time() const { return player_ != nullptr ? player_->Time() : 0.0f; }

  void CheckFields(FieldCheck& check) override;
  void OnCreated() override;
  void OnEnabled() override;
  void OnDisabled() override;
  void OnDestroyed() override;

 private:
  AudioPlayer* Player();

  std::shared_ptr<AudioClip> clip_;
  float volume_ = 1.0f;
  float pitch_ = 1.0f;
  bool loop_ = false;
  bool playOnAwake_ = false;
  std::unique_ptr<AudioPlayer> player_;
  bool warned_ = false;
};

}  // namespace engine
