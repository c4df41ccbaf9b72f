#pragma once

namespace engine {

// Something drawn over the finished scene in every drawn frame (the UI), with the window's
// GL context current and the viewport covering the whole drawable.
class ScreenOverlay {
 public:
  virtual ~ScreenOverlay() = default;
  // The drawable's size in pixels.
  virtual void Draw(int pixelWidth, int pixelHeight) = 0;
};

}  // namespace engine
