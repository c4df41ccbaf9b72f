#pragma once

#include <AL/alc.h>

#include <cstddef>
#include <memory>
#include <span>
#include <vector>

namespace engine {

class AudioClip;
class AudioPlayer;
class Log;

// Where the mix goes.
enum class AudioOutput {
  // The platform's default device; silence when there is none.
  Default,
  // No device: the mix is rendered only when asked for, exactly the frames asked for.
  // For tests that measure sound.
  Loopback,
  // Nothing is opened; players still keep their state.
  None,
};

struct AudioDeviceSettings {
  AudioOutput output = AudioOutput::Default;
  // OpenAL sources shared by all players, 1 to 256 (an OpenAL context offers at most 256).
  int voices = 32;
  // Hz, for the loopback output only (a default device picks its own rate).
  int loopbackRate = 48000;
};

// The game's audio output: an OpenAL device and context, a small pool of voices (OpenAL
// sources) shared by the players, and the listener volume as the master volume.
//
// Players keep their own state (playing, time) and the device advances it once a frame,
// so game logic sees the same behaviour with or without sound hardware. A playing player
// holds a voice while one is free; without one it keeps playing silently and picks a voice
// up again when one frees.
class AudioDevice {
 public:
  explicit AudioDevice(const AudioDeviceSettings& settings = {}, Log* log = nullptr);
  ~AudioDevice();
  AudioDevice(const AudioDevice&) = delete;
  AudioDevice& operator=(const AudioDevice&) = delete;

  // The output actually open: None when the default device or the loopback could not be
  // opened.
  AudioOutput Output() const { return output_; }
  // The rate of the mix in Hz; 0 without an output.
  int OutputRate() const { return outputRate_; }
  int VoiceCount() const { return static_cast<int>(voices_.size()); }
  int FreeVoiceCount() const { return static_cast<int>(freeVoices_.size()); }

  // The master volume, 0..1 (clamped; NaN reads as 0). It scales the whole mix and leaves
  // every player's own volume as it is.
  float ListenerVolume() const { return listenerVolume_; }
  void SetListenerVolume(float volume);

  // While paused nothing is heard: every voice holds where it is, one started meanwhile waits
  // at its place in the clip, and all go on from there when the pause ends. Players keep their
  // state (the engine advances them by a game time of 0 while the game is paused).
  void SetPaused(bool paused);
  bool Paused() const { return paused_; }

  // Advances every playing player by dt seconds (times its pitch): looping players wrap,
  // the others stop at their clip's end and give their voice back; then players that are
  // playing without a voice take the free ones. A negative or NaN dt counts as 0.
  void Update(float dt);

  // Loopback output only: mixes exactly out.size() mono frames at OutputRate(). Any other
  // output fills out with zeros.
  void Render(std::span<float> out);

 private:
  friend class AudioPlayer;

  // An OpenAL buffer made from a clip. The raw pointer finds the entry; the weak pointer
  // tells whether that clip still exists, since a new clip may later sit at the same address.
  struct ClipBuffer {
    const AudioClip* key;
    std::weak_ptr<const AudioClip> clip;
    unsigned buffer;
  };

  void OpenDefault(Log* log);
  void OpenLoopback(int rate, Log* log);
  void CreateVoices(int count);
  void MakeCurrent() const;

  // Calls from players.
  void Attach(AudioPlayer& player);
  void Detach(AudioPlayer& player);
  unsigned BufferFor(const std::shared_ptr<const AudioClip>& clip);
  int TakeVoice(const AudioPlayer& taker);
  void ReleaseVoice(int voice);
  unsigned VoiceSource(int voice) const { return voices_[static_cast<std::size_t>(voice)]; }

  void GiveFreeVoices();

  AudioOutput output_ = AudioOutput::None;
  ALCdevice* device_ = nullptr;
  ALCcontext* context_ = nullptr;
  void (*renderSamples_)(ALCdevice*, void*, int) = nullptr;
  int outputRate_ = 0;
  bool floatBuffers_ = false;
  float listenerVolume_ = 1.0f;
  bool paused_ = false;
  std::vector<unsigned> voices_;
  std::vector<int> freeVoices_;
  std::vector<AudioPlayer*> players_;
  std::vector<ClipBuffer> buffers_;
};

}  // namespace engine
