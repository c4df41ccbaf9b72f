#include "engine/ui/UIDrawList.h"

#include <algorithm>

namespace engine {

void UIDrawList::Clear() {
  vertices_.clear();
  indices_.clear();
  commands_.clear();
  texture_ = nullptr;
}

void UIDrawList::SetTexture(const UITexture* texture) { texture_ = texture; }

std::uint32_t UIDrawList::AddVertex(Vec2 position, Vec2 uv, std::uint32_t color) {
  vertices_.push_back({position, uv, color});
  return static_cast<std::uint32_t>(vertices_.size() - 1);
}

void UIDrawList::AddTriangle(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
  // A new command starts only where the texture changes, so runs of one atlas stay one draw.
  if (commands_.empty() || commands_.back().texture != texture_)
    commands_.push_back({texture_, static_cast<std::uint32_t>(indices_.size()), 0});
  indices_.push_back(a);
  indices_.push_back(b);
  indices_.push_back(c);
  commands_.back().indexCount += 3;
}

std::uint32_t UIDrawList::Pack(const Color& c) {
  auto byte = [](float v) { return static_cast<std::uint32_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
  return byte(c.r) | (byte(c.g) << 8) | (byte(c.b) << 16) | (byte(c.a) << 24);
}

}  // namespace engine
