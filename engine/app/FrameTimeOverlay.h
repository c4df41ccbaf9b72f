#pragma once

#include "engine/core/Handle.h"
#include "engine/scene/System.h"

namespace engine {

class Engine;
class Object;
class RenderSystem;
class Text;

// The debug overlay's frame-time line in the top-left corner: the smoothed frame time, what
// the render step took and the draw calls, as "16.7 ms  (render 3.1 ms)  24 draws". It shows
// only while the render system's debug overlay is on, and rewrites its text four times a
// second, not every frame, so it costs no string work in between and the figures can be read.
// Its canvas lives in the persistent scene, made the first time the overlay is switched on.
class FrameTimeOverlay : public System {
 public:
  static constexpr float kUpdateInterval = 0.25f;

  FrameTimeOverlay(Engine& engine, RenderSystem& render);

  // The label; nullptr until the overlay was first switched on, or without a UI.
  Text* Label() const { return label_.Get(); }

  // Step 7: the render step that follows shows the line of this frame.
  void AfterLateUpdate() override;

 private:
  bool Build();
  void Show(bool on);
  void Write();

  Engine& engine_;
  RenderSystem& render_;
  Handle<Object> root_;
  Handle<Text> label_;
  bool shown_ = false;
  bool warnedNoUi_ = false;
  float smoothedSeconds_ = 0.0f;
  float sinceWritten_ = 0.0f;
};

}  // namespace engine
