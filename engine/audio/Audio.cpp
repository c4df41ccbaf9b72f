/*
 * Ties the audio device to the engine: construction opens the output and registers the clip
 * loader, and each frame start hands the frame's time to the device, which moves the players on.
 */
#include "engine/audio/Audio.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/SoundSynth.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Engine.h"

namespace engine {

Audio::Audio(Engine& engine, const AudioDeviceSettings& settings)
    : engine_(engine), device_(settings, &engine.GetLog()) {
  engine.GetAssets().AddLoader<AudioClip>("sound clip", &SoundSynth::LoadClip);
}

void Audio::BeginFrame() { device_.Update(engine_.GetTime().FrameDeltaTime()); }

void RegisterAudioComponents(ComponentRegistry& registry) { registry.Add<AudioSource>("AudioSource"); }

}  // namespace engine
