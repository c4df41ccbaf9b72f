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

  // expanding: the names of the templates whose copies are being read, outermost first. Each
  // template file is read by a reader of its own, so every reader shares the engine's list.
  BlueprintReader(const ComponentRegistry& registry, TemplateLookup templates, LayerLookup layers,
                  std::vector<std::string>& expanding);

  // Objects nest at most this deep, template copies included.
  static constexpr int kMaxObjectDepth = 256;
  // Lists and objects in a file nest at most this deep.
  static constexpr int kMaxJsonDepth = 1024;

  // Parses JSON with comments; a syntax error names the file, line and column.
  static nlohmann::json ParseJson(std::string_view text, const std::string& file);

  // A scene file: {"objects": [...]}. Scope 0 is the scene; template instances get 1, 2, ...
  std::vector<ObjectBlueprint> ReadScene(const nlohmann::json& doc, const std::string& file, int& scopes);
  // A template file: one object. Scope 0 is the template's root.
  ObjectBlueprint ReadTemplate(const nlohmann::json& doc, const std::string& file, int& scopes);

 private:
  // depth: how deep the object sits, 1 for a root.
  ObjectBlueprint ReadObject(const nlohmann::json& j, const std::string& file, const std::string& parentPath,
                        int depth, int scope, int& scopes);
  ObjectBlueprint Instantiate(const nlohmann::json& j, const std::string& file, const std::string& path, int depth,
                         int scope, int& scopes);
  void ReadChildren(const nlohmann::json& list, ObjectBlueprint& spec, const std::string& file, const std::string& path,
                    int depth, int scope, int& scopes);
  void ReadPlacement(const nlohmann::json& j, ObjectBlueprint& spec, const std::string& file, const std::string& path);
  ComponentBlueprint ReadComponent(const nlohmann::json& j, const std::string& file, const std::string& path, int scope);
  void ApplyOverrides(const nlohmann::json& j, ObjectBlueprint& instance, const std::string& file,
                      const std::string& path, int scope);

  const ComponentRegistry& registry_;
  TemplateLookup templates_;
  LayerLookup layers_;
  std::vector<std::string>& expanding_;
};

}  // namespace engine
