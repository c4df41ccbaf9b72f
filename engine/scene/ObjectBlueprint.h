#pragma once
// The parsed, checked form of an object tree from a scene or template file, before any
// object exists.

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/Math.h"

namespace engine {

class JsonDocument;
struct ComponentType;

// One designer-set field value, as written in its file. References in it resolve within its
// scope: 0 is the file's own root (the scene, or the template being read); other scopes are
// template instances.
struct FieldValue {
  std::string name;
  const nlohmann::json* value = nullptr;  // inside doc
  std::shared_ptr<const JsonDocument> doc;
  int scope = 0;
};

struct ComponentBlueprint {
  const ComponentType* type = nullptr;
  bool enabled = true;
  std::vector<FieldValue> fields;
  // The file that declares the component, named by its own checks' faults.
  std::string file;
};

struct ObjectBlueprint {
  std::string name;
  bool active = true;
  int layer = 0;
  std::string tag;
  Vec3 position{0.0f};
  Vec3 rotation{0.0f};  // Euler degrees
  Vec3 scale{1.0f};
  std::vector<ComponentBlueprint> components;
  std::vector<ObjectBlueprint> children;
  // Set on the root of a template instance: the scope its template's own references use.
  int scope = -1;
};

}  // namespace engine
