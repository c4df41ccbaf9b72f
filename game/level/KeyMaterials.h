#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "engine/render/Material.h"
#include "engine/scene/FieldCheck.h"

namespace game {

// Keys and locks colour themselves from a table of materials indexed by KeysColors: the table
// must hold exactly one material for each of the five colours, or a colour would read past it.
void CheckKeyMaterials(engine::FieldCheck& check, std::string_view field,
                       const std::vector<std::shared_ptr<engine::Material>>& materials);

}  // namespace game
