#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/render/Image.h"
#include "engine/render/Renderer.h"
#include "engine/render/ScreenOverlay.h"
#include "engine/scene/System.h"

namespace engine {

class BlobShadow;
class Camera;
class Engine;
class Light;
class MeshRenderer;
class ParticleSystem;
class Window;

// Draws the engine's scenes through the main camera at step 8 of the frame, presents the
// picture, then reads the window's events into the engine's input for the next frame (so
// nothing else polls the window). F11 switches fullscreen. The game is paused while the player
// has turned away from a visible window (PauseReason::Window), whose placement is kept in the
// save store for the next run (see WindowPlacement) when it goes fullscreen or back, when the
// player turns away and when the window closes. Renderers, cameras, lights, shadows and
// particle systems sign themselves in while enabled, so drawing walks flat lists rather than
// the scene tree.
//
// Without a window (headless runs) it still keeps those lists, so the main camera, its screen
// points and view planes work, and particles still age; it just draws nothing.
class RenderSystem : public System {
 public:
  // The portrait screen in logical pixels, used without a window.
  static constexpr Vec2 kDefaultScreenSize{540.0f, 960.0f};

  // Draws into its own window; none for headless runs.
  RenderSystem(Engine& engine, std::unique_ptr<Window> window);
  // Draws into a window that someone else owns and keeps open longer than the engine.
  RenderSystem(Engine& engine, Window* window);
  ~RenderSystem() override;

  // Whether frames are drawn: a window was given and its GL context suits the renderer.
  bool CanDraw() const { return renderer_ != nullptr; }

  // F1 switches the debug overlay, F11 fullscreen.
  void BeginFrame() override;
  // Ages the particles by the frame time, draws and presents the frame, reads the window.
  void Render() override;
  // The player closed the window.
  bool QuitRequested() const { return quit_; }

  bool HasWindow() const { return window_ != nullptr; }
  bool IsFullscreen() const;
  // Switches a visible window to fullscreen or back, and remembers it for the next run.
  void SetFullscreen(bool fullscreen);

  // The first enabled camera on an object tagged "MainCamera"; nullptr when there is none.
  Camera* MainCamera() const;
  // The screen in logical pixels: the window's size, or the default portrait screen.
  Vec2 ScreenSize() const;

  // Draws the current state again, as the last frame showed it, and reads the picture back,
  // top row first. False without a renderer.
  bool Capture(Image& image);
  // Capture, written as a PNG file. False, with a message, when nothing can be drawn or the
  // file cannot be written.
  bool SaveScreenshot(const std::string& path, std::string& error);

  // The debug overlay: while it is on, DebugDraw is raised inside every frame for the other
  // systems to add their lines (colliders, the navmesh).
  bool DebugOverlay() const { return overlay_; }
  void SetDebugOverlay(bool on) { overlay_ = on; }
  Event<Renderer&> DebugDraw;

  // Draws over every frame after the scene, in the order added; kept while the window is.
  void AddOverlay(std::unique_ptr<ScreenOverlay> overlay);

  // Draw calls and the like of the last frame, and the milliseconds Render took.
  const Renderer::Stats& LastFrame() const;
  float LastRenderMilliseconds() const { return renderMilliseconds_; }
  Renderer* GetRenderer() const { return renderer_.get(); }

  // Signing in and out, for the render components.
  void Add(MeshRenderer& renderer);
  void Remove(MeshRenderer& renderer);
  void Add(ParticleSystem& system);
  void Remove(ParticleSystem& system);
  void Add(BlobShadow& shadow);
  void Remove(BlobShadow& shadow);
  void Add(Camera& camera);
  void Remove(Camera& camera);
  void Add(Light& light);
  void Remove(Light& light);

 private:
  template <class T>
  static void AddTo(std::vector<T*>& list, T& item);
  template <class T>
  static void RemoveFrom(std::vector<T*>& list, T& item);
  void Draw();
  void RememberPlacement();

  Engine& engine_;
  std::unique_ptr<Window> ownWindow_;  // before the renderer: its GL context outlives it
  Window* window_;
  std::unique_ptr<Renderer> renderer_;
  // After the window and the renderer, so they go first, while the GL context still lives.
  std::vector<std::unique_ptr<ScreenOverlay>> overlays_;
  std::vector<MeshRenderer*> renderers_;
  std::vector<ParticleSystem*> particles_;
  std::vector<BlobShadow*> shadows_;
  // Kept in the order they were enabled: the first tagged camera is the main one.
  std::vector<Camera*> cameras_;
  std::vector<Light*> lights_;
  bool overlay_ = false;
  bool quit_ = false;
  Renderer::Stats noFrame_;
  float renderMilliseconds_ = 0.0f;
};

}  // namespace engine
