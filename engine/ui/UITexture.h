#pragma once

#include <cstdint>
#include <vector>

namespace engine {

// An 8-bit RGBA picture that UI quads sample: the sprite atlas and the glyph atlases. Rows are
// stored top row first, so texture coordinate (0, 0) is the top-left corner of the picture.
// The UI keeps its textures alive as long as the UI system lives; a renderer may key its GPU
// copies by address and upload again when the version changes.
struct UITexture {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;  // width * height * 4 bytes
  std::uint32_t version = 0;       // raised whenever the pixels change
};

}  // namespace engine
