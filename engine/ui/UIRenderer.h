#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

#include "engine/render/ScreenOverlay.h"
#include "engine/ui/UIDrawList.h"

namespace engine {

class UISystem;

// Draws the UI's list of the frame over the scene with OpenGL ES 3.0: one program, one
// streamed vertex and index buffer, one draw call per command, straight alpha blending, no
// depth test. The list's screen units (the window's logical pixels) are stretched over the
// drawable, so high-density screens get sharp edges. Atlases are uploaded when first drawn
// and again when their version changes. Needs the window's GL context to be current.
class UIRenderer : public ScreenOverlay {
 public:
  // Nothing, with a message, when the context lacks OpenGL ES 3.0 or the program fails.
  static std::unique_ptr<UIRenderer> Create(UISystem& ui, std::string& error);
  ~UIRenderer() override;
  UIRenderer(const UIRenderer&) = delete;
  UIRenderer& operator=(const UIRenderer&) = delete;

  // Draws the UI system's list of this frame.
  void Draw(int pixelWidth, int pixelHeight) override;
  // Draws a list whose positions span screen units, over a drawable of that many pixels.
  void DrawList(const UIDrawList& list, Vec2 screen, int pixelWidth, int pixelHeight);

  int LastDrawCalls() const { return drawCalls_; }

 private:
  struct Gpu;
  explicit UIRenderer(UISystem& ui);
  unsigned TextureOf(const UITexture* texture);

  UISystem& ui_;
  std::unique_ptr<Gpu> gpu_;
  int drawCalls_ = 0;
};

}  // namespace engine
