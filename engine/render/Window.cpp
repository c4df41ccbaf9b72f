#include "engine/render/Window.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <optional>

#include "engine/input/Gamepads.h"
#include "engine/input/Input.h"

namespace engine {

namespace {

std::optional<Key> KeyOf(SDL_Scancode code) {
  // Scan codes name physical keys, so WASD keeps its place on every keyboard layout.
  switch (code) {
    case SDL_SCANCODE_LEFT: return Key::Left;
    case SDL_SCANCODE_RIGHT: return Key::Right;
    case SDL_SCANCODE_UP: return Key::Up;
    case SDL_SCANCODE_DOWN: return Key::Down;
    case SDL_SCANCODE_W: return Key::W;
    case SDL_SCANCODE_A: return Key::A;
    case SDL_SCANCODE_S: return Key::S;
    case SDL_SCANCODE_D: return Key::D;
    case SDL_SCANCODE_LSHIFT: return Key::LShift;
    case SDL_SCANCODE_ESCAPE: return Key::Escape;
    case SDL_SCANCODE_F1: return Key::F1;
    case SDL_SCANCODE_F11: return Key::F11;
    default: return std::nullopt;
  }
}

void SetContextAttributes(int samples) {
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, samples > 0 ? 1 : 0);
  SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, samples > 0 ? samples : 0);
}

// Whether a window there would show on one of the displays: at least a strip of its top, where
// the player grabs it, is on one.
bool OnSomeDisplay(int x, int y, int width) {
  constexpr int kGrab = 48;
  const SDL_Rect window{x, y, std::max(width, kGrab), kGrab};
  for (int d = 0; d < SDL_GetNumVideoDisplays(); ++d) {
    SDL_Rect bounds;
    SDL_Rect overlap;
    if (SDL_GetDisplayUsableBounds(d, &bounds) == 0 && SDL_IntersectRect(&window, &bounds, &overlap) == SDL_TRUE &&
        overlap.w >= kGrab && overlap.h >= kGrab / 2)
      return true;
  }
  return false;
}

}  // namespace

std::unique_ptr<Window> Window::Open(const Settings& settings, std::string& error) {
  // The hints must be in place before the video subsystem starts.
  if (settings.offscreen) {
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
  } else {
    SDL_ResetHint(SDL_HINT_VIDEODRIVER);
  }
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    error = std::string("cannot start SDL video: ") + SDL_GetError();
    return nullptr;
  }

  std::unique_ptr<Window> w(new Window());
  w->settings_ = settings;
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
  if (settings.resizable) flags |= SDL_WINDOW_RESIZABLE;
  if (settings.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  if (settings.offscreen) flags |= SDL_WINDOW_HIDDEN;

  int x = SDL_WINDOWPOS_CENTERED;
  int y = SDL_WINDOWPOS_CENTERED;
  int width = settings.width;
  int height = settings.height;
  if (!settings.offscreen) {
    // A size remembered from a larger display still fits this one.
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w > 0 && usable.h > 0) {
      width = std::min(width, usable.w);
      height = std::min(height, usable.h);
    }
    if (settings.x && settings.y && OnSomeDisplay(*settings.x, *settings.y, width)) {
      x = *settings.x;
      y = *settings.y;
    }
  }
  // Multisampling is a nicety: without it the game still runs.
  for (int samples : {settings.msaaSamples, 0}) {
    SetContextAttributes(samples);
    w->window_ = SDL_CreateWindow(settings.title.c_str(), x, y, width, height, flags);
    if (w->window_ != nullptr) {
      w->context_ = SDL_GL_CreateContext(w->window_);
      if (w->context_ != nullptr) break;
      SDL_DestroyWindow(w->window_);
      w->window_ = nullptr;
    }
    if (samples == 0) break;
  }
  if (w->context_ == nullptr) {
    error = std::string("cannot open an OpenGL ES 3.0 window: ") + SDL_GetError();
    return nullptr;  // the destructor stops the video subsystem again
  }
  SDL_GL_MakeCurrent(w->window_, w->context_);
  SDL_GL_SetSwapInterval(settings.vsync && !settings.offscreen ? 1 : 0);
  w->fullscreen_ = settings.fullscreen;
  w->ReadSizes();
  w->windowed_ = {x, y, width, height, false};
  w->ReadPlacement();
  // Pads belong to a player at the screen; an off-screen run repeats exactly without them.
  if (!settings.offscreen) w->pads_ = std::make_unique<Gamepads>();
  return w;
}

Window::~Window() {
  pads_.reset();
  if (previousFrame_ != nullptr) glDeleteSync(static_cast<GLsync>(previousFrame_));
  if (context_ != nullptr) SDL_GL_DeleteContext(context_);
  if (window_ != nullptr) SDL_DestroyWindow(window_);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

Window::Happenings Window::PollEvents(Input& input) {
  Happenings happened;
  const Vec2 windowSize{static_cast<float>(windowWidth_), static_cast<float>(windowHeight_)};
  const bool mouseIsFinger = !HasTouchDevice();
  if (minimised_) SDL_WaitEventTimeout(nullptr, 100);
  SDL_Event e;
  while (SDL_PollEvent(&e) != 0) {
    if (pads_ && pads_->Handle(e, input)) continue;
    switch (e.type) {
      case SDL_QUIT:
        happened.quit = true;
        break;
      case SDL_WINDOWEVENT:
        OnWindowEvent(e.window.event, happened);
        break;
      case SDL_APP_WILLENTERBACKGROUND:
        background_ = true;
        happened.leftBehind = true;
        break;
      case SDL_APP_DIDENTERFOREGROUND:
        background_ = false;
        break;
      case SDL_KEYDOWN:
      case SDL_KEYUP:
        if (const auto key = KeyOf(e.key.keysym.scancode)) input.SetKey(*key, e.type == SDL_KEYDOWN);
        break;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP: {
        if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || !mouseIsFinger) break;
        const Vec2 at{static_cast<float>(e.button.x), static_cast<float>(e.button.y)};
        mouseDown_ = e.type == SDL_MOUSEBUTTONDOWN;
        if (mouseDown_) {
          input.TouchDown(0, at);
        } else {
          input.TouchUp(0, at);
        }
        break;
      }
      case SDL_MOUSEMOTION:
        if (e.motion.which == SDL_TOUCH_MOUSEID || !mouseDown_) break;
        input.TouchMove(0, {static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)});
        break;
      case SDL_FINGERDOWN:
      case SDL_FINGERUP:
      case SDL_FINGERMOTION: {
        if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) break;  // a mouse already reported itself
        // Finger positions come normalised to the window, 0..1 from the top left.
        const Vec2 at{e.tfinger.x * windowSize.x, e.tfinger.y * windowSize.y};
        const int id = TouchIdOf(static_cast<std::int64_t>(e.tfinger.fingerId), e.type == SDL_FINGERDOWN);
        if (id < 0) break;
        if (e.type == SDL_FINGERDOWN) {
          input.TouchDown(id, at);
        } else if (e.type == SDL_FINGERMOTION) {
          input.TouchMove(id, at);
        } else {
          input.TouchUp(id, at);
          ReleaseTouchId(id);
        }
        break;
      }
      default:
        break;
    }
  }
  input.SetWindowSize({static_cast<float>(windowWidth_), static_cast<float>(windowHeight_)});
  return happened;
}

// Swapping an offscreen pixel buffer shows nothing and neither flushes nor waits, so without
// a wait here the driver goes on queueing frame after frame (Mesa's software rasteriser keeps
// dozens of them, over 2 GB, before it stalls). The fence of this frame is waited on at the
// next swap, which keeps one frame drawing while the next one is built.
void Window::SwapBuffers() {
  SDL_GL_SwapWindow(window_);
  if (!settings_.offscreen) return;
  GLsync thisFrame = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
  glFlush();
  if (previousFrame_ != nullptr) {
    auto previous = static_cast<GLsync>(previousFrame_);
    glClientWaitSync(previous, GL_SYNC_FLUSH_COMMANDS_BIT, GL_TIMEOUT_IGNORED);
    glDeleteSync(previous);
  }
  previousFrame_ = thisFrame;
}

void Window::OnWindowEvent(std::uint8_t event, Happenings& happened) {
  switch (event) {
    case SDL_WINDOWEVENT_SIZE_CHANGED:
    case SDL_WINDOWEVENT_DISPLAY_CHANGED:
      ReadSizes();
      ReadPlacement();
      happened.resized = true;
      break;
    case SDL_WINDOWEVENT_MOVED:
      ReadPlacement();
      happened.moved = true;
      break;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
      focused_ = true;
      break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
      focused_ = false;
      happened.leftBehind = true;
      break;
    case SDL_WINDOWEVENT_MINIMIZED:
    case SDL_WINDOWEVENT_HIDDEN:
      minimised_ = true;
      happened.leftBehind = true;
      break;
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_MAXIMIZED:
    case SDL_WINDOWEVENT_SHOWN:
      minimised_ = false;
      break;
    default:
      break;
  }
}

void Window::SetFullscreen(bool fullscreen) {
  if (settings_.offscreen || fullscreen == fullscreen_) return;
  ReadPlacement();
  if (SDL_SetWindowFullscreen(window_, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) == 0) fullscreen_ = fullscreen;
  ReadSizes();
}

Window::Placement Window::CurrentPlacement() const {
  Placement placement = windowed_;
  placement.fullscreen = fullscreen_;
  return placement;
}

// Only the window's own place counts: a fullscreen window covers its display, and a
// minimised or maximised one is not where the player put it.
void Window::ReadPlacement() {
  if (fullscreen_ || minimised_ || settings_.offscreen) return;
  const Uint32 flags = SDL_GetWindowFlags(window_);
  if ((flags & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_MINIMIZED | SDL_WINDOW_MAXIMIZED)) != 0) return;
  SDL_GetWindowPosition(window_, &windowed_.x, &windowed_.y);
  SDL_GetWindowSize(window_, &windowed_.width, &windowed_.height);
}

bool Window::HasTouchDevice() const { return SDL_GetNumTouchDevices() > 0; }

int Window::RefreshRate() const {
  SDL_DisplayMode mode;
  const int display = SDL_GetWindowDisplayIndex(window_);
  if (display < 0 || SDL_GetCurrentDisplayMode(display, &mode) != 0 || mode.refresh_rate <= 0) return 60;
  return mode.refresh_rate;
}

void Window::ReadSizes() {
  SDL_GetWindowSize(window_, &windowWidth_, &windowHeight_);
  SDL_GL_GetDrawableSize(window_, &drawableWidth_, &drawableHeight_);
  windowWidth_ = std::max(windowWidth_, 1);
  windowHeight_ = std::max(windowHeight_, 1);
  drawableWidth_ = std::max(drawableWidth_, 1);
  drawableHeight_ = std::max(drawableHeight_, 1);
}

int Window::TouchIdOf(std::int64_t finger, bool claim) {
  for (std::size_t i = 0; i < fingers_.size(); ++i)
    if (fingers_[i] == finger) return static_cast<int>(i) + 1;
  if (!claim) return -1;
  for (std::size_t i = 0; i < fingers_.size(); ++i) {
    if (fingers_[i] == kNoFinger) {
      fingers_[i] = finger;
      return static_cast<int>(i) + 1;
    }
  }
  return -1;  // more fingers than a game needs: the extra ones are ignored
}

void Window::ReleaseTouchId(int id) {
  if (id >= 1 && id <= static_cast<int>(fingers_.size())) fingers_[static_cast<std::size_t>(id - 1)] = kNoFinger;
}

}  // namespace engine
