#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/render/InputEvent.h"

struct SDL_Window;

namespace engine {

// The game's window with its OpenGL ES 3.0 context, made current on creation. Off screen
// (SDL's offscreen driver with an EGL pixel buffer) nothing is shown and no display is
// needed; that is how screenshots are taken on machines without one. SDL's own mouse-from-
// touch and touch-from-mouse translation is switched off, so each tap arrives exactly once.
class Window {
 public:
  struct Settings {
    std::string title = "Sneak";
    int width = 540;    // logical size of the window, in screen points
    int height = 960;
    bool resizable = true;
    bool fullscreen = false;
    bool vsync = true;      // present at the display's refresh rate
    bool offscreen = false;
    int msaaSamples = 4;    // 0 for none; dropped when the driver cannot give it
  };

  // Opens the window; nothing, with a message, when SDL or the GL context fails.
  static std::unique_ptr<Window> Open(const Settings& settings, std::string& error);
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  // Appends what happened since the last call to out, translated for the game. F11 and
  // Alt+Enter toggle fullscreen here and are not passed on.
  void PollEvents(std::vector<InputEvent>& out);
  void SwapBuffers();

  void SetFullscreen(bool fullscreen);
  bool IsFullscreen() const { return fullscreen_; }
  bool IsOffscreen() const { return settings_.offscreen; }
  // Whether a touch screen is present; where none is, the mouse stands in for a finger.
  bool HasTouchDevice() const;
  // Refresh rate of the window's display in hertz, 60 when the display does not say.
  int RefreshRate() const;

  // The size GL draws in, in pixels; larger than the window on high-density screens.
  int DrawableWidth() const { return drawableWidth_; }
  int DrawableHeight() const { return drawableHeight_; }
  // The window's size in screen points, which mouse positions are given in.
  int WindowWidth() const { return windowWidth_; }
  int WindowHeight() const { return windowHeight_; }

 private:
  Window() = default;
  void ReadSizes();
  Vec2 FromWindowPoint(float x, float y) const;
  Vec2 FromTouchPoint(float x, float y) const;

  Settings settings_;
  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;
  bool fullscreen_ = false;
  int drawableWidth_ = 0;
  int drawableHeight_ = 0;
  int windowWidth_ = 0;
  int windowHeight_ = 0;
};

}  // namespace engine
