// Feeds arbitrary bytes to the icon reader; an icon it accepts is drawn into a picture of its
// own size. Reading must refuse with a LoadError, never crash, and drawing must stay inside.

#include <cstdint>
#include <string_view>

#include "engine/scene/LoadError.h"
#include "engine/ui/IconFile.h"
#include "engine/ui/UITexture.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  engine::IconRecipe recipe;
  try {
    recipe = engine::ReadIconFile(std::string_view(reinterpret_cast<const char*>(data), size), "icons/Fuzz.json");
  } catch (const engine::LoadError&) {
    return 0;
  }
  engine::UITexture picture;
  picture.width = recipe.size;
  picture.height = recipe.size;
  picture.rgba.assign(static_cast<std::size_t>(recipe.size) * static_cast<std::size_t>(recipe.size) * 4, 0);
  recipe.icon.Rasterize(picture, 0, 0, recipe.size);
  return 0;
}
