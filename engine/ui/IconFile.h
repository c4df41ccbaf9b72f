#pragma once
// Icons as content: small JSON files under game/content/icons/, one per sprite, named after it
// ("Coin" is icons/Coin.json). The format is in docs/ui.md.

#include <string>
#include <string_view>

#include "engine/ui/VectorIcon.h"

namespace engine {

struct IconRecipe {
  // Pixels on a side, 8..512.
  int size = 96;
  // Edges kept unstretched when an image slices the sprite, pixels, 0..size / 2.
  float border = 0.0f;
  VectorIcon icon;
};

// Reads an icon from its file's text. Faults throw a LoadError in the content files' one form.
IconRecipe ReadIconFile(std::string_view text, const std::string& file);

}  // namespace engine
