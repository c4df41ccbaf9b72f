#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Math.h"
#include "engine/ui/UITexture.h"

namespace engine {

// One corner of a UI triangle. Positions are screen pixels from the bottom-left corner of the
// screen; colours are 8-bit RGBA packed with red in the lowest byte, not premultiplied.
struct UIVertex {
  Vec2 position{0.0f};
  Vec2 uv{0.0f};
  std::uint32_t color = 0xffffffffu;
};

// A run of triangles that sample one texture. No texture means plain colour: sample white.
struct UIDrawCommand {
  const UITexture* texture = nullptr;
  std::uint32_t firstIndex = 0;
  std::uint32_t indexCount = 0;
};

// What the UI draws in a frame, back to front: indexed triangles in commands that a renderer
// draws in order with straight alpha blending, no depth test and no culling. Storage is kept
// from frame to frame, so a steady UI builds its list without allocating.
class UIDrawList {
 public:
  void Clear();

  // Later vertices and triangles sample this texture.
  void SetTexture(const UITexture* texture) { texture_ = texture; }
  std::uint32_t AddVertex(Vec2 position, Vec2 uv, std::uint32_t color) {
    vertices_.push_back({position, uv, color});
    return static_cast<std::uint32_t>(vertices_.size() - 1);
  }
  void AddTriangle(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
    // A new command starts only where the texture changes, so runs of one atlas stay one draw.
    if (commands_.empty() || commands_.back().texture != texture_) StartCommand();
    indices_.push_back(a);
    indices_.push_back(b);
    indices_.push_back(c);
    commands_.back().indexCount += 3;
  }

  const std::vector<UIVertex>& Vertices() const { return vertices_; }
  const std::vector<std::uint32_t>& Indices() const { return indices_; }
  const std::vector<UIDrawCommand>& Commands() const { return commands_; }
  bool Empty() const { return indices_.empty(); }

  static std::uint32_t Pack(const Color& c);

 private:
  void StartCommand();

  std::vector<UIVertex> vertices_;
  std::vector<std::uint32_t> indices_;
  std::vector<UIDrawCommand> commands_;
  const UITexture* texture_ = nullptr;
};

}  // namespace engine
