#pragma once

#include "engine/audio/AudioDevice.h"
#include "engine/scene/System.h"

namespace engine {

class ComponentRegistry;
class Engine;

// The engine's sound: owns the audio device, loads sound clips by name for the engine's
// assets, and advances every source once a frame, at the start of the frame, by the frame's
// game time. While the game is paused every sound holds where it is.
//   engine.AddSystem<Audio>(engine, AudioDeviceSettings{...});
// The master volume is the device's listener volume:
//   engine.GetSystem<Audio>()->Device().SetListenerVolume(0.0f);
class Audio : public System {
 public:
  explicit Audio(Engine& engine, const AudioDeviceSettings& settings = {});

  AudioDevice& Device() { return device_; }

  void BeginFrame() override;
  void GamePaused(bool paused) override { device_.SetPaused(paused); }

 private:
  Engine& engine_;
  AudioDevice device_;
};

// Registers AudioSource under the name "AudioSource".
void RegisterAudioComponents(ComponentRegistry& registry);

}  // namespace engine
