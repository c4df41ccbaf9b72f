#pragma once

#include <stdexcept>
#include <string>

namespace engine {

// A fault in content (scene, template, data asset, material, controller, sound recipe, build):
// the message names the file, the object path and the field in one form,
// "game/content/scenes/Level1.json: Hero/Model: MeshRenderer._materials: ..." (docs/content.md).
class LoadError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace engine
