#include "engine/app/EngineSetup.h"

#include "engine/anim/AnimationSystem.h"
#include "engine/audio/Audio.h"
#include "engine/render/RenderRegistration.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Window.h"
#include "engine/scene/Engine.h"

namespace engine {

void InstallEngine(Engine& engine, const EngineSetup& setup) {
  RegisterAudioComponents(engine.Registry());
  AudioDeviceSettings audio;
  audio.output = setup.audioDevice ? AudioOutput::Default : AudioOutput::None;
  engine.AddSystem<Audio>(engine, audio);
  RegisterAnimComponents(engine.Registry());
  engine.AddSystem<AnimationSystem>(engine);

  RegisterRenderComponents(engine.Registry());
  RegisterRenderAssets(engine.GetAssets());
  std::unique_ptr<Window> window;
  if (setup.window) {
    Window::Settings settings;
    settings.offscreen = setup.offscreen;
    std::string error;
    window = Window::Open(settings, error);
    if (!window) engine.GetLog().Error("no window, so nothing will be drawn: " + error);
  }
  engine.AddSystem<RenderSystem>(engine, std::move(window));
}

}  // namespace engine
