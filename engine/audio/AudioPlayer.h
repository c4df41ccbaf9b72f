#pragma once

#include <cstddef>
#include <memory>

namespace engine {

class AudioClip;
class AudioDevice;

// Plays one clip at a time on an AudioDevice: volume, pitch, looping, play and stop.
// Its state (playing, time) is its own and advances with AudioDevice::Update, whether or
// not the player holds a voice and whether or not the device has sound hardware.
//
// Either the player or its device may go first: a player whose device is gone keeps its
// settings and stops advancing.
class AudioPlayer {
 public:
  static constexpr float kMaxPitch = 4.0f;

  // The values the setters keep: volume clamped to 0..1 with NaN as 0, pitch clamped to
  // 0..kMaxPitch with NaN as 1.
  static float ClampVolume(float volume);
  static float ClampPitch(float pitch);

  explicit AudioPlayer(AudioDevice& device);
  ~AudioPlayer();
  AudioPlayer(const AudioPlayer&) = delete;
  AudioPlayer& operator=(const AudioPlayer&) = delete;

  // A different clip stops the player.
  void SetClip(std::shared_ptr<const AudioClip> clip);
  const std::shared_ptr<const AudioClip>& Clip() const { return clip_; }

  // 0..1 (OpenAL would clamp gains above 1 anyway).
  float Volume() const { return volume_; }
  void SetVolume(float volume);
  // Playback speed and pitch together, 0..kMaxPitch.
  float Pitch() const { return pitch_; }
  void SetPitch(float pitch);
  bool Loop() const { return loop_; }
  void SetLoop(bool loop);

  // Starts the clip from its beginning; a playing player restarts. Without a clip nothing
  // happens.
  void Play();
  // Stops and rewinds to the beginning.
  void Stop();

  bool IsPlaying() const { return playing_; }
  // Seconds into the clip (at pitch 1 this is the time since Play), 0 when stopped.
  float Time() const { return time_; }
  // Whether the player is heard now: playing on one of the device's voices.
  bool HasVoice() const { return voice_ >= 0; }

 private:
  friend class AudioDevice;

  void Advance(float dt);
  void StartVoice(int voice);
  void ReleaseVoice();
  void LoseDevice();
  float Remaining() const;

  AudioDevice* device_;
  std::size_t slot_ = 0;
  std::shared_ptr<const AudioClip> clip_;
  unsigned buffer_ = 0;
  float volume_ = 1.0f;
  float pitch_ = 1.0f;
  bool loop_ = false;
  bool playing_ = false;
  float time_ = 0.0f;
  int voice_ = -1;
};

}  // namespace engine
