#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/ObjectBlueprint.h"

namespace engine {

class ComponentRegistry;
class JsonCursor;
class JsonDocument;
class Template;

// Reads scene and template files into object specs, checking their shape, their component
// types and field names. Every fault is a LoadError naming file, object path and field.
class BlueprintReader {
 public:
  using TemplateLookup = std::function<const Template&(std::string_view name)>;
  using LayerLookup = std::function<int(std::string_view name)>;

  // expanding: the names of the templates whose copies are being read, outermost first. Each
  // template file is read by a reader of its own, so every reader shares the engine's list.
  BlueprintReader(const ComponentRegistry& registry, TemplateLookup templates, LayerLookup layers,
                  std::vector<std::string>& expanding);

  // Objects nest at most this deep, template copies included.
  static constexpr int kMaxObjectDepth = 256;
  // Positions (units) and rotations (degrees) stay within plus or minus kMaxPlacement, scales
  // within plus or minus kMaxScale: anything further is a slip, and it would break the physics
  // and navigation built from the level far from the object at fault.
  static constexpr float kMaxPlacement = 100000.0f;
  static constexpr float kMaxScale = 10000.0f;

  // A scene file: {"objects": [...]}. Scope 0 is the scene; template instances get 1, 2, ...
  std::vector<ObjectBlueprint> ReadScene(const std::shared_ptr<const JsonDocument>& doc, int& scopes);
  // A template file: one object. Scope 0 is the template's root.
  ObjectBlueprint ReadTemplate(const std::shared_ptr<const JsonDocument>& doc, int& scopes);

 private:
  // under: the path from the item's place in messages to its parent ("" when that is the
  // parent itself). depth: how deep the object sits, 1 for a root.
  ObjectBlueprint ReadObject(const JsonCursor& item, std::string_view under, int depth, int scope, int& scopes);
  ObjectBlueprint Instantiate(const JsonCursor& in, const std::string& name, int depth, int scope, int& scopes);
  void ReadChildren(const JsonCursor& list, std::string_view under, ObjectBlueprint& spec, int depth, int scope,
                    int& scopes);
  void AddChildren(const JsonCursor& added, ObjectBlueprint& instance, const std::string& templName, int depth, int scope,
                   int& scopes);
  void ReadPlacement(const JsonCursor& in, ObjectBlueprint& spec);
  ComponentBlueprint ReadComponent(const JsonCursor& item, int scope);
  void ReadField(const JsonCursor& field, ComponentBlueprint& component, int scope);
  void ApplyOverrides(const JsonCursor& overrides, ObjectBlueprint& instance, const std::string& templName, int scope);

  const ComponentRegistry& registry_;
  TemplateLookup templates_;
  LayerLookup layers_;
  std::vector<std::string>& expanding_;
  std::shared_ptr<const JsonDocument> doc_;
};

}  // namespace engine
