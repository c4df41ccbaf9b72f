#pragma once

#include <string>

#include "engine/scene/ObjectBlueprint.h"

namespace engine {

// An object tree kept out of play, from game/content/templates/<name>.json. Copies are made
// from it (plainly, or through a scene's container).
class Template {
 public:
  Template(std::string name, ObjectBlueprint root, int scopes) : name_(std::move(name)), root_(std::move(root)), scopes_(scopes) {}

  const std::string& Name() const { return name_; }
  const ObjectBlueprint& Root() const { return root_; }
  // How many reference scopes the tree uses (its own and those of nested instances).
  int ScopeCount() const { return scopes_; }

 private:
  std::string name_;
  ObjectBlueprint root_;
  int scopes_;
};

}  // namespace engine
