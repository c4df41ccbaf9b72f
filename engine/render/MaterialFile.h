#pragma once
// Materials as content: small JSON files under game/content/materials/, one per material,
// named after it ("Wall Red" is materials/Wall Red.json). The format is in docs/rendering.md.

#include <memory>
#include <string>
#include <string_view>

#include "engine/render/Material.h"

namespace engine {

class Assets;

// Reads a material from its file's text. Faults throw a LoadError naming the file and field.
Material ReadMaterialFile(std::string_view text, const std::string& file, std::string name);

// The material loader for the assets: materials/<name>.json.
std::shared_ptr<Material> LoadMaterial(std::string_view name, Assets& assets);

}  // namespace engine
