/*
 * Puts an engine together from its setup flags: registers component types, adds the systems and
 * connects them. Order matters, because later steps use what earlier ones made: the debug drawing
 * holds references to physics and navigation, the UI drawing needs both the renderer and the UI
 * system, and the choice of publisher depends on whether a window opened.
 */
#include "engine/app/EngineSetup.h"

#include "engine/anim/AnimationSystem.h"
#include "engine/app/FrameTimeOverlay.h"
#include "engine/audio/Audio.h"
#include "engine/nav/Navigation.h"
#include "engine/nav/NavigationComponents.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/render/RenderRegistration.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Camera.h"
#include "engine/render/Window.h"
#include "engine/render/WindowPlacement.h"
#include "engine/scene/Engine.h"
#include "engine/services/OverlayPublisher.h"
#include "engine/services/PublisherSystem.h"
#include "engine/services/ScriptedPublisher.h"
#include "engine/ui/InstallUi.h"
#include "engine/ui/UIRenderer.h"
#include "engine/ui/UISystem.h"

namespace engine {

void InstallEngine(Engine& engine, const EngineSetup& setup) {
  RegisterPhysicsComponents(engine.Registry());
  Physics& physics = engine.AddSystem<Physics>(engine);
  // Before the animators: agents move first at the animation step, and animators see where.
  RegisterNavigationComponents(engine.Registry());
  Navigation& navigation = engine.AddSystem<Navigation>(engine);
  RegisterAudioComponents(engine.Registry());
  AudioDeviceSettings audio;
  // The audio system is added either way; without a device it gets the None output.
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
    // A visible window opens where the player left it; screenshots always look the same.
    if (!setup.offscreen) {
      // With no stored placement to read, the window opens with the default settings.
      if (const auto placement = WindowPlacement::Read(engine.Prefs(), engine.GetLog()))
        WindowPlacement::Apply(*placement, settings);
    }
    std::string error;
    window = Window::Open(settings, error);
    // A window that fails to open is logged and setup carries on with a null one, just as when
    // none was asked for.
    if (!window) engine.GetLog().Error("no window, so nothing will be drawn: " + error);
  }
  // Must be read before the next line moves the window away, since the pointer is null after that.
  const bool drawn = window != nullptr;
  RenderSystem& render = engine.AddSystem<RenderSystem>(engine, std::move(window));
  // The debug overlay outlines the colliders and the navmesh's borders.
  render.DebugDraw.Add([&physics, &navigation, view = std::make_shared<DebugGeometry>()](Renderer& renderer) {
    // The same line buffer serves each draw, so it is emptied first; otherwise the lines of
    // earlier frames would be drawn again. Physics and navigation are captured by reference and
    // must outlive this callback.
    view->Clear();
    physics.DebugDraw(*view);
    navigation.DebugDraw(*view);
    for (const DebugGeometry::Line& line : view->lines) renderer.DrawLine(line.a, line.b, line.color);
  });

  InstallUi(engine);
  // The result is dereferenced unchecked, so InstallUi has to have added the UI system by now.
  UISystem& ui = *engine.GetSystem<UISystem>();
  ui.SetCameraSource([&engine]() -> std::optional<UICamera> {
    // The main camera is looked up on each call, so the UI follows a change of camera, and gets no
    // value while there is none.
    const Camera* camera = Camera::Main(engine);
    if (!camera) return std::nullopt;
    const CameraView& view = camera->View();
    return UICamera{view.ViewProjection(), view.Position(), view.Rotation()};
  });
  if (render.CanDraw()) {
    std::string error;
    if (auto overlay = UIRenderer::Create(ui, error)) {
      render.AddOverlay(std::move(overlay));
    } else {
      // The UI system stays installed without its renderer; the failure costs the drawing alone.
      engine.GetLog().Error("the UI cannot be drawn: " + error);
    }
  }
  engine.AddSystem<FrameTimeOverlay>(engine, render);

  // Adverts show as overlays in a window someone looks at; elsewhere they answer as scripted.
  std::unique_ptr<PublisherServices> publisher;
  // A window that was asked for but failed to open leaves drawn false, so that run gets the
  // scripted publisher, as headless and offscreen runs do.
  if (drawn && !setup.offscreen) {
    OverlayPublisher::Options options;
    options.saveFolder = engine.DataDir();
    publisher = std::make_unique<OverlayPublisher>(engine, options, &engine.GetTrace());
  } else {
    publisher = std::make_unique<ScriptedPublisher>(ScriptedPublisher::Answers{}, &engine.GetTrace());
  }
  engine.AddSystem<PublisherSystem>(engine, std::move(publisher));
}

}  // namespace engine
