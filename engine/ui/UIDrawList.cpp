/*
 * Keeps the frame's triangles in runs that share a texture.
 */
#include "engine/ui/UIDrawList.h"

#include <algorithm>

namespace engine {

void UIDrawList::Clear() {
  vertices_.clear();
  indices_.clear();
  commands_.clear();
  texture_ = nullptr;
}

void UIDrawList::StartCommand() {
  // The run starts empty at the current end of the indices; AddTriangle then grows it.
  commands_.push_back({texture_, static_cast<std::uint32_t>(indices_.size()), 0});
}

std::uint32_t UIDrawList::Pack(const Color& c) {
  // Adding a half rounds to nearest, so 0.5 becomes 128.
  auto byte = [](float v) { return static_cast<std::uint32_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
  return byte(c.r) | (byte(c.g) << 8) | (byte(c.b) << 16) | (byte(c.a) << 24);
}

}  // namespace engine
