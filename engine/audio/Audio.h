#pragma once

#include "engine/audio/AudioDevice.h"
#include "engine/scene/System.h"

namespace engine {

class ComponentRegistry;
class Engine;

// The engine's sound: owns the audio device, loads sound clips by name for the engine's
// assets, and advances every source once a frame, at the start of the frame.
//   engine.AddSystem<Audio>(engine, AudioDeviceSettings{...});
// The master volume is the device's listener volume:
//   engine.GetSystem<Audio>()->Device().SetListenerVolume(0.0f);
class Audio : public System {
 public:
  explicit Audio(Engine& engine, const AudioDeviceSettings& settings = {});

  AudioDevice& Device() { return device_; }

  void BeginFrame() override;

 private:
  Engine& engine_;
  AudioDevice device_;
};

// Registers AudioSource under the name "AudioSource".
void RegisterAudioComponents(ComponentRegistry& registry);

}  // namespace engine
