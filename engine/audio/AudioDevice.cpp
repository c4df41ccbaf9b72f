/*
 * Opens an OpenAL output, or none, and shares a pool of voices among the attached players. Update
 * moves the players' own clocks, then hands spare voices to those playing without one, so playing
 * state does not depend on a context. Players call back in for buffers and voices. A voice number
 * is an index into voices_, and it either waits in freeVoices_ or is held by one player. OpenAL
 * calls need this device's context to be current first.
 */
#include "engine/audio/AudioDevice.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <string_view>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioPlayer.h"
#include "engine/core/Log.h"

namespace engine {

namespace {

constexpr int kMaxVoices = 256;
constexpr int kMinRate = 8000;
constexpr int kMaxRate = 192000;

void Report(Log* log, std::string_view line) {
  if (log != nullptr) log->Info(line);
}

}  // namespace

AudioDevice::AudioDevice(const AudioDeviceSettings& settings, Log* log) {
  switch (settings.output) {
    case AudioOutput::Default:
      OpenDefault(log);
      break;
    case AudioOutput::Loopback:
      OpenLoopback(std::clamp(settings.loopbackRate, kMinRate, kMaxRate), log);
      break;
    case AudioOutput::None:
      break;
  }
  // Without a context the pool stays empty, and players keep time with buffer 0 and no voice.
  if (context_ == nullptr) return;
  MakeCurrent();
  floatBuffers_ = alIsExtensionPresent("AL_EXT_FLOAT32") == AL_TRUE;
  CreateVoices(std::clamp(settings.voices, 1, kMaxVoices));
}

AudioDevice::~AudioDevice() {
  // Players may outlive the device; once told, they no longer call back into it from their
  // destructors.
  for (AudioPlayer* player : players_) player->LoseDevice();
  if (context_ != nullptr) {
    MakeCurrent();
    for (ALuint source : voices_) alSourceStop(source);
    // Sources go before buffers, because OpenAL refuses to delete a buffer that a source still
    // uses.
    alDeleteSources(static_cast<ALsizei>(voices_.size()), voices_.data());
    for (const ClipBuffer& entry : buffers_) alDeleteBuffers(1, &entry.buffer);
    // The context is let go before it is destroyed, and the device closes last, since it cannot
    // close while it still has a context.
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(context_);
  }
  if (device_ != nullptr) alcCloseDevice(device_);
}

void AudioDevice::SetListenerVolume(float volume) {
  listenerVolume_ = std::isnan(volume) ? 0.0f : std::clamp(volume, 0.0f, 1.0f);
  if (context_ == nullptr) return;
  MakeCurrent();
  alListenerf(AL_GAIN, listenerVolume_);
}

void AudioDevice::SetPaused(bool paused) {
  if (paused == paused_) return;
  paused_ = paused;
  if (context_ == nullptr) return;
  MakeCurrent();
  for (const AudioPlayer* player : players_) {
    if (!player->HasVoice()) continue;
    const ALuint source = VoiceSource(player->voice_);
    if (paused) {
      alSourcePause(source);
      continue;
    }
    // A voice that reached its end just before the pause stays ended rather than starting over.
    ALint state = AL_STOPPED;
    alGetSourcei(source, AL_SOURCE_STATE, &state);
    // AL_INITIAL is a voice that StartVoice set up during the pause and left waiting.
    if (player->IsPlaying() && (state == AL_PAUSED || state == AL_INITIAL)) alSourcePlay(source);
  }
}

void AudioDevice::Update(float dt) {
  // The negated test also catches NaN. Infinity is dropped as well, since it would turn a looping
  // player's fmod into NaN.
  if (!(dt > 0.0f) || !std::isfinite(dt)) dt = 0.0f;
  // Players advance first, so voices given back by sounds that end now can be handed out in the
  // same call. Advance may refill freeVoices_ but leaves players_ alone, so the loop stays valid.
  for (AudioPlayer* player : players_) player->Advance(dt);
  GiveFreeVoices();
}

void AudioDevice::Render(std::span<float> out) {
  // renderSamples_ can be set even though opening the loopback failed later, so output_ decides
  // here, not the pointer.
  if (output_ != AudioOutput::Loopback) {
    std::fill(out.begin(), out.end(), 0.0f);
    return;
  }
  constexpr std::size_t kChunk = 1u << 20;
  // The mixing call takes an int count, so long spans go in pieces: 2,500,000 frames become
  // 1,048,576 twice and then 402,848. In mono, one float is one frame, so done counts both.
  for (std::size_t done = 0; done < out.size(); done += kChunk) {
    const std::size_t frames = std::min(kChunk, out.size() - done);
    renderSamples_(device_, out.data() + done, static_cast<int>(frames));
  }
}

void AudioDevice::OpenDefault(Log* log) {
  device_ = alcOpenDevice(nullptr);
  if (device_ == nullptr) {
    Report(log, "audio: no output device; the game runs silently");
    return;
  }
  context_ = alcCreateContext(device_, nullptr);
  if (context_ == nullptr) {
    alcCloseDevice(device_);
    // Cleared so that the destructor does not close the device a second time.
    device_ = nullptr;
    Report(log, "audio: the output device refused a context; the game runs silently");
    return;
  }
  ALCint rate = 0;
  alcGetIntegerv(device_, ALC_FREQUENCY, 1, &rate);
  outputRate_ = rate;
  // Set only once everything has opened; each earlier return leaves output_ at None.
  output_ = AudioOutput::Default;
}

void AudioDevice::OpenLoopback(int rate, Log* log) {
  if (alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback") != ALC_TRUE) {
    Report(log, "audio: OpenAL offers no loopback output; the mix is silent");
    return;
  }
  const auto openLoopback =
      reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
  const auto formatSupported = reinterpret_cast<LPALCISRENDERFORMATSUPPORTEDSOFT>(
      alcGetProcAddress(nullptr, "alcIsRenderFormatSupportedSOFT"));
  renderSamples_ = reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
  if (openLoopback == nullptr || formatSupported == nullptr || renderSamples_ == nullptr) {
    Report(log, "audio: OpenAL's loopback functions are missing; the mix is silent");
    return;
  }
  device_ = openLoopback(nullptr);
  // Render writes one float per frame into the caller's span, so the device must support mono
  // float at this rate. The null test comes first because the format query needs a device.
  if (device_ == nullptr || formatSupported(device_, rate, ALC_MONO_SOFT, ALC_FLOAT_SOFT) != ALC_TRUE) {
    if (device_ != nullptr) alcCloseDevice(device_);
    device_ = nullptr;
    Report(log, "audio: the loopback output cannot mix mono float; the mix is silent");
    return;
  }
  // Head-related filtering would colour a measured mix, and the game's sounds are not placed.
  const ALCint attributes[] = {ALC_FORMAT_CHANNELS_SOFT, ALC_MONO_SOFT, ALC_FORMAT_TYPE_SOFT, ALC_FLOAT_SOFT,
                               ALC_FREQUENCY, rate, ALC_HRTF_SOFT, ALC_FALSE, 0};
  context_ = alcCreateContext(device_, attributes);
  if (context_ == nullptr) {
    alcCloseDevice(device_);
    device_ = nullptr;
    Report(log, "audio: the loopback output refused a context; the mix is silent");
    return;
  }
  outputRate_ = rate;
  output_ = AudioOutput::Loopback;
}

void AudioDevice::CreateVoices(int count) {
  voices_.reserve(static_cast<std::size_t>(count));
  // Clears any older error, so that the check in the loop speaks only of alGenSources.
  alGetError();
  for (int i = 0; i < count; ++i) {
    ALuint source = 0;
    alGenSources(1, &source);
    // OpenAL may offer fewer sources than asked for; the pool is then as large as what was
    // obtained, possibly empty.
    if (alGetError() != AL_NO_ERROR) break;
    // The game's sounds are not placed in the world: every voice sits on the listener.
    alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
    alSource3f(source, AL_POSITION, 0.0f, 0.0f, 0.0f);
    alSourcef(source, AL_ROLLOFF_FACTOR, 0.0f);
    voices_.push_back(source);
  }
  // Room for every voice at once, so giving one back later never allocates.
  freeVoices_.reserve(voices_.size());
  // Pushed in reverse because voices are taken from the back: four voices are stored as 3, 2, 1,
  // 0, and voice 0 goes out first.
  for (int voice = static_cast<int>(voices_.size()) - 1; voice >= 0; --voice) freeVoices_.push_back(voice);
}

// OpenAL sends its calls to one current context for the whole process, so each device
// claims it before it speaks.
void AudioDevice::MakeCurrent() const {
  if (alcGetCurrentContext() != context_) alcMakeContextCurrent(context_);
}

void AudioDevice::Attach(AudioPlayer& player) {
  player.slot_ = players_.size();
  players_.push_back(&player);
}

// Removes without a search by moving the last player into the gap: detaching A from A, B, C leaves
// C, B, and C's slot_ becomes 0. If the player is itself the last, it is written over itself and
// popped. The player must be attached.
void AudioDevice::Detach(AudioPlayer& player) {
  AudioPlayer* last = players_.back();
  players_[player.slot_] = last;
  last->slot_ = player.slot_;
  players_.pop_back();
}

// Gives the clip's buffer, made on first use and shared by its players. A result of 0 means
// nothing can be heard, and the player then only keeps time.
unsigned AudioDevice::BufferFor(const std::shared_ptr<const AudioClip>& clip) {
  if (context_ == nullptr || clip == nullptr || clip->SampleCount() == 0) return 0;
  MakeCurrent();
  // Dead entries go before the search, or a new clip at an old address would get the old sound. A
  // player drops its voice before its clip, so a buffer whose clip is gone is on none of the
  // voices and can be deleted.
  std::erase_if(buffers_, [](const ClipBuffer& entry) {
    if (!entry.clip.expired()) return false;
    alDeleteBuffers(1, &entry.buffer);
    return true;
  });
  for (const ClipBuffer& entry : buffers_) {
    if (entry.key == clip.get()) return entry.buffer;
  }

  const std::size_t count = clip->SampleCount();
  const bool asFloat = clip->IsFloat() && floatBuffers_;
  // Sized for the format sent, not the one stored: 48,000 float samples take 192,000 bytes as
  // float and 96,000 once converted. OpenAL takes the size as an int, hence the limit below.
  const std::size_t bytes = count * (asFloat ? sizeof(float) : sizeof(std::int16_t));
  if (bytes > static_cast<std::size_t>(INT_MAX)) return 0;

  alGetError();
  ALuint buffer = 0;
  alGenBuffers(1, &buffer);
  if (alGetError() != AL_NO_ERROR) return 0;
  if (asFloat) {
    alBufferData(buffer, AL_FORMAT_MONO_FLOAT32, clip->FloatSamples().data(), static_cast<ALsizei>(bytes),
                 clip->SampleRate());
  } else if (clip->IsFloat()) {
    std::vector<std::int16_t> converted(count);
    std::transform(clip->FloatSamples().begin(), clip->FloatSamples().end(), converted.begin(), [](float s) {
      // 0.5 becomes 16384 and -1 becomes -32767. Without the clamp, 1.5 would give 49151, beyond
      // what 16 bits hold.
      return static_cast<std::int16_t>(std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f));
    });
    alBufferData(buffer, AL_FORMAT_MONO16, converted.data(), static_cast<ALsizei>(bytes), clip->SampleRate());
  } else {
    alBufferData(buffer, AL_FORMAT_MONO16, clip->Int16Samples().data(), static_cast<ALsizei>(bytes),
                 clip->SampleRate());
  }
  // A failed upload is not recorded, so a later request for the clip tries again.
  if (alGetError() != AL_NO_ERROR) {
    alDeleteBuffers(1, &buffer);
    return 0;
  }
  buffers_.push_back({clip.get(), clip, buffer});
  return buffer;
}

// A free voice, or else the one of the non-looping player nearest its end: the newest
// sound matters more than the tail of an old one. Looping players keep theirs.
int AudioDevice::TakeVoice(const AudioPlayer& taker) {
  if (freeVoices_.empty()) {
    AudioPlayer* victim = nullptr;
    for (AudioPlayer* player : players_) {
      if (player == &taker || !player->HasVoice() || player->Loop()) continue;
      if (victim == nullptr || player->Remaining() < victim->Remaining()) victim = player;
    }
    // Every voice is held by a looping player, so the taker plays on silently until one frees.
    if (victim == nullptr) return -1;
    // The victim loses only its voice: it goes on playing silently and can get another from
    // GiveFreeVoices. Its voice lands in freeVoices_, where the next line finds it.
    victim->ReleaseVoice();
  }
  const int voice = freeVoices_.back();
  freeVoices_.pop_back();
  return voice;
}

void AudioDevice::ReleaseVoice(int voice) {
  MakeCurrent();
  const ALuint source = VoiceSource(voice);
  // The source has to stop before its buffer can be changed. Taking the buffer off lets it be
  // deleted once its clip is gone.
  alSourceStop(source);
  alSourcei(source, AL_BUFFER, 0);
  freeVoices_.push_back(voice);
}

void AudioDevice::GiveFreeVoices() {
  for (AudioPlayer* player : players_) {
    if (freeVoices_.empty()) return;
    if (!player->IsPlaying() || player->HasVoice() || player->buffer_ == 0) continue;
    const int voice = freeVoices_.back();
    freeVoices_.pop_back();
    // The voice joins at the player's present time: a sound that lost its voice at 0.5 s and gets
    // one at 0.8 s is heard from 0.8 s.
    player->StartVoice(voice);
  }
}

}  // namespace engine
