/*
 * Reports a table of the wrong size as one fault, and a table of the right size with one fault for
 * each empty entry.
 */
#include "game/level/KeyMaterials.h"

#include <string>

#include "game/level/KeysColors.h"

namespace game {

void CheckKeyMaterials(engine::FieldCheck& check, std::string_view field,
                       const std::vector<std::shared_ptr<engine::Material>>& materials) {
  if (materials.size() != kKeysColorsCount) {
    check.Fail(field, "needs one material per key colour (Blue, Green, Pink, Red, Yellow), got " +
                          std::to_string(materials.size()));
    // Entry numbers do not line up with colours until the size is right.
    return;
  }
  for (std::size_t i = 0; i < materials.size(); ++i)
    if (!materials[i]) check.Fail(field, "entry " + std::to_string(i) + " names no material");
}

}  // namespace game
