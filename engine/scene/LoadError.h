#pragma once

#include <stdexcept>
#include <string>

namespace engine {

// A fault in content (scene, template, data asset): the message names the file, the object
// path and the field, "game/content/scenes/Level1.json: Hero/Model: MeshRenderer._materials: ...".
class LoadError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A fault in one field's value, before the loader adds the file and object path.
class FieldError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace engine
