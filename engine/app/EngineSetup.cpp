#include "engine/app/EngineSetup.h"

#include "engine/anim/AnimationSystem.h"
#include "engine/audio/Audio.h"
#include "engine/scene/Engine.h"

namespace engine {

void InstallEngine(Engine& engine, const EngineSetup& setup) {
  RegisterAudioComponents(engine.Registry());
  AudioDeviceSettings audio;
  audio.output = setup.audioDevice ? AudioOutput::Default : AudioOutput::None;
  engine.AddSystem<Audio>(engine, audio);
  RegisterAnimComponents(engine.Registry());
  engine.AddSystem<AnimationSystem>(engine);
}

}  // namespace engine
