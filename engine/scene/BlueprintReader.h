#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/scene/ObjectBlueprint.h"

namespace engine {

class ComponentRegistry;
class Template;

// Reads scene and template files into object specs, checking their shape, their component
// types and field names. Every fault is a LoadError naming file, object path and field.
class BlueprintReader {
 public:
  using TemplateLookup = std::function<const Template&(std::string_view name)>;
  using LayerLookup = std::function<int(std::string_view name)>;

  BlueprintReader(const ComponentRegistry& registry, TemplateLookup templates, LayerLookup layers);

  // Parses JSON with comments; a syntax error names the file, line and column.
  static nlohmann::json ParseJson(std::string_view text, const std::string& file);

  // A scene file: {"objects": [...]}. Scope 0 is the scene; template instances get 1, 2, ...
  std::vector<ObjectBlueprint> ReadScene(const nlohmann::json& doc, const std::string& file, int& scopes);
  // A template file: one object. Scope 0 is the template's root.
  ObjectBlueprint ReadTemplate(const nlohmann::json& doc, const std::string& file, int& scopes);

 private:
  ObjectBlueprint ReadObject(const nlohmann::json& j, const std::string& file, const std::string& parentPath,
                        int scope, int& scopes);
  ObjectBlueprint Instantiate(const nlohmann::json& j, const std::string& file, const std::string& path, int scope,
                         int& scopes);
  void ReadPlacement(const nlohmann::json& j, ObjectBlueprint& spec, const std::string& file, const std::string& path);
  ComponentBlueprint ReadComponent(const nlohmann::json& j, const std::string& file, const std::string& path, int scope);
  void ApplyOverrides(const nlohmann::json& j, ObjectBlueprint& instance, const std::string& file,
                      const std::string& path, int scope);

  const ComponentRegistry& registry_;
  TemplateLookup templates_;
  LayerLookup layers_;
  std::vector<std::string> expanding_;
};

}  // namespace engine
