#pragma once

#include <string>

#include "engine/core/Math.h"
#include "engine/ui/UITexture.h"

namespace engine {

// A picture in an atlas, by name: the asset that images show.
struct Sprite {
  std::string name;
  const UITexture* texture = nullptr;
  Vec2 uvMin{0.0f};  // texture coordinates of the top-left corner
  Vec2 uvMax{1.0f};  // and of the bottom-right corner
  Vec2 size{0.0f};   // in pixels
  // Edges kept unstretched when an image slices the sprite, in pixels: left, bottom, right, top.
  Vec4 border{0.0f};
};

}  // namespace engine
