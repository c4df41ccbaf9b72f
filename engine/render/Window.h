#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

struct SDL_Window;

namespace engine {

class Gamepads;
class Input;

// The game's window with its OpenGL ES 3.0 context, made current on creation. Off screen
// (SDL's offscreen driver with an EGL pixel buffer) nothing is shown and no display is
// needed; that is how screenshots are taken on machines without one. SDL's own mouse-from-
// touch and touch-from-mouse translation is switched off, so each tap arrives exactly once:
// fingers arrive as touches, and the left mouse button stands in for a finger only where no
// touch screen exists. A visible window also reads the game pads (see Gamepads), and tells
// whether the player is with it: focused, not minimised, the app not in the background.
class Window {
 public:
  struct Settings {
    std::string title = "Sneak";
    int width = 540;    // logical size of the window, in screen points
    int height = 960;
    // Where its top left corner goes on the desktop; centred when not given, or when that
    // would put it on no display.
    std::optional<int> x;
    std::optional<int> y;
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

  // What happened to the window itself since the last poll.
  struct Happenings {
    bool quit = false;     // the player closed the window
    bool resized = false;  // the window or drawable size changed; read the sizes again
    bool moved = false;    // the window went elsewhere on the desktop
    bool leftBehind = false;  // the player turned away: focus lost, minimised, app in the background
  };

  // The window's place when not fullscreen, and whether it is fullscreen: what a later run
  // opens with. Kept as a record (engine/save/Record.h) in this order.
  struct Placement {
    int x = 0;  // the top left corner on the desktop, in screen points
    int y = 0;
    int width = 0;  // screen points
    int height = 0;
    bool fullscreen = false;

    template <class V>
    static void Members(V& v) {
      v("x", &Placement::x);
      v("y", &Placement::y);
      v("width", &Placement::width);
      v("height", &Placement::height);
      v("fullscreen", &Placement::fullscreen);
    }
  };

  // Feeds keys, touches and pads that arrived since the last call into input, with positions
  // in logical window pixels from the top left, and keeps input's window size up to date.
  // While the window is minimised it first waits a little for an event, so that a hidden game
  // does not spin.
  Happenings PollEvents(Input& input);
  // Presents the frame. Off screen it lets the frame before this one finish first, as a swap
  // chain would, so that the driver never queues more than two frames.
  void SwapBuffers();

  void SetFullscreen(bool fullscreen);
  bool IsFullscreen() const { return fullscreen_; }
  bool IsOffscreen() const { return settings_.offscreen; }
  // Whether the player is with the window: it has the focus, is not minimised, and the app is
  // not in the background. Off screen always.
  bool InForeground() const { return focused_ && !minimised_ && !background_; }
  Placement CurrentPlacement() const;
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
  void ReadPlacement();
  void OnWindowEvent(std::uint8_t event, Happenings& happened);
  // A small touch id for an SDL finger, stable while it is down; -1 when none is free or known.
  int TouchIdOf(std::int64_t finger, bool claim);
  void ReleaseTouchId(int id);

  Settings settings_;
  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;
  // Off screen: the GL fence (a GLsync) set after the previous frame's drawing.
  void* previousFrame_ = nullptr;
  std::unique_ptr<Gamepads> pads_;
  bool fullscreen_ = false;
  bool focused_ = true;
  bool minimised_ = false;
  bool background_ = false;
  // The window's own place, kept while it is fullscreen.
  Placement windowed_;
  int drawableWidth_ = 0;
  int drawableHeight_ = 0;
  int windowWidth_ = 0;
  int windowHeight_ = 0;
  // Which SDL finger holds touch id i + 1; the mouse, standing in for a finger, uses 0.
  static constexpr std::int64_t kNoFinger = -1;
  std::array<std::int64_t, 10> fingers_{kNoFinger, kNoFinger, kNoFinger, kNoFinger, kNoFinger,
                                        kNoFinger, kNoFinger, kNoFinger, kNoFinger, kNoFinger};
  bool mouseDown_ = false;
};

}  // namespace engine
