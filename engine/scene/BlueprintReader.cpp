#include "engine/scene/BlueprintReader.h"

#include <algorithm>

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Template.h"

namespace engine {

namespace {

[[noreturn]] void Fail(const std::string& file, const std::string& path, const std::string& what) {
  throw LoadError(file + ": " + (path.empty() ? "(file)" : path) + ": " + what);
}

std::string Join(const std::string& parent, const std::string& name) {
  return parent.empty() ? name : parent + "/" + name;
}

void Renumber(ObjectBlueprint& spec, int base) {
  if (spec.scope >= 0) spec.scope += base;
  for (auto& c : spec.components)
    for (auto& f : c.fields) f.scope += base;
  for (auto& child : spec.children) Renumber(child, base);
}

ObjectBlueprint* FindSpec(ObjectBlueprint& root, std::string_view path) {
  ObjectBlueprint* current = &root;
  while (!path.empty() && path != ".") {
    const auto slash = path.find('/');
    const std::string_view name = path.substr(0, slash);
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    auto it = std::find_if(current->children.begin(), current->children.end(),
                           [&](const ObjectBlueprint& c) { return c.name == name; });
    if (it == current->children.end()) return nullptr;
    current = &*it;
  }
  return current;
}

// How many objects deep the tree is, the root counting as one.
int Height(const ObjectBlueprint& spec) {
  int height = 0;
  for (const auto& child : spec.children) height = std::max(height, Height(child));
  return height + 1;
}

// Names a template as being expanded for as long as its copy is read.
class Expanding {
 public:
  Expanding(std::vector<std::string>& names, std::string name) : names_(names) { names_.push_back(std::move(name)); }
  ~Expanding() { names_.pop_back(); }
  Expanding(const Expanding&) = delete;
  Expanding& operator=(const Expanding&) = delete;

 private:
  std::vector<std::string>& names_;
};

struct TooDeep {};

Vec3 ReadVec3(const nlohmann::json& j, const std::string& file, const std::string& path, const char* key) {
  Vec3 v{0.0f};
  try {
    ReadFloats<3>(j, v, "[x, y, z]");
  } catch (const FieldError& e) {
    Fail(file, path, std::string(key) + ": " + e.what());
  }
  return v;
}

}  // namespace

BlueprintReader::BlueprintReader(const ComponentRegistry& registry, TemplateLookup templates, LayerLookup layers,
                                 std::vector<std::string>& expanding)
    : registry_(registry), templates_(std::move(templates)), layers_(std::move(layers)), expanding_(expanding) {}

nlohmann::json BlueprintReader::ParseJson(std::string_view text, const std::string& file) {
  // The parser's callback hears each list and object open with the number of those around it.
  const auto limit = [](int outer, nlohmann::json::parse_event_t event, nlohmann::json&) {
    if ((event == nlohmann::json::parse_event_t::object_start || event == nlohmann::json::parse_event_t::array_start) &&
        outer >= kMaxJsonDepth)
      throw TooDeep{};
    return true;
  };
  try {
    return nlohmann::json::parse(text.begin(), text.end(), limit, true, true);
  } catch (const nlohmann::json::exception& e) {
    throw LoadError(file + ": not valid JSON: " + e.what());
  } catch (const TooDeep&) {
    throw LoadError(file + ": lists and objects nest more than " + std::to_string(kMaxJsonDepth) + " levels deep");
  }
}

std::vector<ObjectBlueprint> BlueprintReader::ReadScene(const nlohmann::json& doc, const std::string& file, int& scopes) {
  if (!doc.is_object()) Fail(file, "", "a scene file holds an object with \"objects\"");
  for (const auto& [key, value] : doc.items())
    if (key != "objects") Fail(file, "", "unknown key \"" + key + "\"");
  const auto it = doc.find("objects");
  if (it == doc.end() || !it->is_array()) Fail(file, "", "objects: expected a list of objects");
  scopes = std::max(scopes, 1);
  std::vector<ObjectBlueprint> roots;
  for (const auto& o : *it) {
    roots.push_back(ReadObject(o, file, "", 1, 0, scopes));
    const auto& name = roots.back().name;
    if (std::count_if(roots.begin(), roots.end(), [&](const ObjectBlueprint& r) { return r.name == name; }) > 1)
      Fail(file, name, "two root objects share this name");
  }
  return roots;
}

ObjectBlueprint BlueprintReader::ReadTemplate(const nlohmann::json& doc, const std::string& file, int& scopes) {
  scopes = std::max(scopes, 1);
  return ReadObject(doc, file, "", 1, 0, scopes);
}

ObjectBlueprint BlueprintReader::ReadObject(const nlohmann::json& j, const std::string& file, const std::string& parentPath,
                                  int depth, int scope, int& scopes) {
  if (!j.is_object()) Fail(file, parentPath, "expected an object, got " + JsonKind(j));
  const auto nameIt = j.find("name");
  if (nameIt == j.end() || !nameIt->is_string() || nameIt->get<std::string>().empty())
    Fail(file, Join(parentPath, "?"), "name: every object needs a non-empty name");
  const std::string name = nameIt->get<std::string>();
  const std::string path = Join(parentPath, name);
  if (name.find('/') != std::string::npos) Fail(file, path, "name: a name cannot hold \"/\"");

  if (j.contains("template")) return Instantiate(j, file, path, depth, scope, scopes);

  ObjectBlueprint spec;
  spec.name = name;
  spec.file = file;
  for (const auto& [key, value] : j.items()) {
    if (key == "name" || key == "active" || key == "layer" || key == "tag" || key == "position" ||
        key == "rotation" || key == "scale")
      continue;
    if (key == "components") {
      if (!value.is_array()) Fail(file, path, "components: expected a list");
      for (const auto& c : value) spec.components.push_back(ReadComponent(c, file, path, scope));
    } else if (key == "children") {
      ReadChildren(value, spec, file, path, depth, scope, scopes);
    } else if (key == "overrides") {
      Fail(file, path, "overrides: only a template instance has overrides");
    } else {
      Fail(file, path, "unknown key \"" + key + "\"");
    }
  }
  ReadPlacement(j, spec, file, path);
  return spec;
}

ObjectBlueprint BlueprintReader::Instantiate(const nlohmann::json& j, const std::string& file, const std::string& path,
                                   int depth, int scope, int& scopes) {
  const auto& t = j["template"];
  if (!t.is_string()) Fail(file, path, "template: expected a template name");
  const std::string templName = t.get<std::string>();
  if (auto first = std::find(expanding_.begin(), expanding_.end(), templName); first != expanding_.end()) {
    std::string chain;
    for (auto it = first; it != expanding_.end(); ++it) chain += *it + " -> ";
    Fail(file, path, "template: \"" + templName + "\" would contain itself: " + chain + templName);
  }
  const Template* templ = nullptr;
  try {
    const Expanding expanding(expanding_, templName);
    templ = &templates_(templName);
  } catch (const LoadError& e) {
    Fail(file, path, std::string("template: ") + e.what());
  }
  if (const int reach = depth - 1 + Height(templ->Root()); reach > kMaxObjectDepth)
    Fail(file, path, "template: objects nest at most " + std::to_string(kMaxObjectDepth) + " deep, and a copy of \"" +
                         templName + "\" here reaches " + std::to_string(reach));

  ObjectBlueprint spec = templ->Root();
  const int base = scopes;
  scopes += templ->ScopeCount();
  Renumber(spec, base);
  spec.scope = base;
  spec.name = j["name"].get<std::string>();

  for (const auto& [key, value] : j.items()) {
    if (key == "name" || key == "template" || key == "active" || key == "layer" || key == "tag" ||
        key == "position" || key == "rotation" || key == "scale")
      continue;
    if (key == "overrides") {
      ApplyOverrides(value, spec, file, path, scope);
    } else if (key == "components") {
      if (!value.is_array()) Fail(file, path, "components: expected a list");
      for (const auto& c : value) spec.components.push_back(ReadComponent(c, file, path, scope));
    } else if (key == "children") {
      ReadChildren(value, spec, file, path, depth, scope, scopes);
    } else {
      Fail(file, path, "unknown key \"" + key + "\"");
    }
  }
  ReadPlacement(j, spec, file, path);
  return spec;
}

void BlueprintReader::ReadChildren(const nlohmann::json& list, ObjectBlueprint& spec, const std::string& file,
                                   const std::string& path, int depth, int scope, int& scopes) {
  if (!list.is_array()) Fail(file, path, "children: expected a list");
  if (!list.empty() && depth >= kMaxObjectDepth)
    Fail(file, path, "children: objects nest at most " + std::to_string(kMaxObjectDepth) + " deep");
  for (const auto& c : list) {
    spec.children.push_back(ReadObject(c, file, path, depth + 1, scope, scopes));
    const auto& childName = spec.children.back().name;
    if (std::count_if(spec.children.begin(), spec.children.end(),
                      [&](const ObjectBlueprint& s) { return s.name == childName; }) > 1)
      Fail(file, Join(path, childName), "two children of one object share this name");
  }
}

void BlueprintReader::ReadPlacement(const nlohmann::json& j, ObjectBlueprint& spec, const std::string& file,
                               const std::string& path) {
  if (auto it = j.find("active"); it != j.end()) {
    if (!it->is_boolean()) Fail(file, path, "active: expected true or false, got " + JsonKind(*it));
    spec.active = it->get<bool>();
  }
  if (auto it = j.find("layer"); it != j.end()) {
    if (it->is_number_integer()) {
      const auto layer = it->get<std::int64_t>();
      if (layer < 0 || layer > 31) Fail(file, path, "layer: " + it->dump() + " is not a layer (0 to 31)");
      spec.layer = static_cast<int>(layer);
    } else if (it->is_string()) {
      const int layer = layers_(it->get<std::string>());
      if (layer < 0) Fail(file, path, "layer: no layer named \"" + it->get<std::string>() + "\"");
      spec.layer = layer;
    } else {
      Fail(file, path, "layer: expected a layer name or number, got " + JsonKind(*it));
    }
  }
  if (auto it = j.find("tag"); it != j.end()) {
    if (!it->is_string()) Fail(file, path, "tag: expected a string, got " + JsonKind(*it));
    spec.tag = it->get<std::string>();
  }
  if (auto it = j.find("position"); it != j.end()) spec.position = ReadVec3(*it, file, path, "position");
  if (auto it = j.find("rotation"); it != j.end()) spec.rotation = ReadVec3(*it, file, path, "rotation");
  if (auto it = j.find("scale"); it != j.end()) spec.scale = ReadVec3(*it, file, path, "scale");
}

ComponentBlueprint BlueprintReader::ReadComponent(const nlohmann::json& j, const std::string& file, const std::string& path,
                                        int scope) {
  if (!j.is_object()) Fail(file, path, "components: expected an object with \"type\", got " + JsonKind(j));
  const auto typeIt = j.find("type");
  if (typeIt == j.end() || !typeIt->is_string()) Fail(file, path, "components: every component needs a \"type\"");
  const std::string typeName = typeIt->get<std::string>();
  const ComponentType* type = registry_.Find(typeName);
  if (!type) Fail(file, path, "unknown component type \"" + typeName + "\"");
  ComponentBlueprint spec;
  spec.type = type;
  for (const auto& [key, value] : j.items()) {
    if (key == "type") continue;
    if (key == "enabled") {
      if (!value.is_boolean()) Fail(file, path, typeName + ".enabled: expected true or false");
      spec.enabled = value.get<bool>();
      continue;
    }
    if (!type->FindField(key)) Fail(file, path, typeName + "." + key + ": " + typeName + " has no such field");
    spec.fields.push_back({key, value, file, scope});
  }
  return spec;
}

void BlueprintReader::ApplyOverrides(const nlohmann::json& j, ObjectBlueprint& instance, const std::string& file,
                                const std::string& path, int scope) {
  if (!j.is_object()) Fail(file, path, "overrides: expected {\"child/path\": {\"Component\": {fields}}}");
  for (const auto& [target, components] : j.items()) {
    ObjectBlueprint* node = FindSpec(instance, target);
    const std::string where = target.empty() || target == "." ? path : path + "/" + target;
    if (!node) Fail(file, where, "overrides: the template has no object \"" + target + "\"");
    if (!components.is_object()) Fail(file, where, "overrides: expected {\"Component\": {fields}}");
    for (const auto& entry : components.items()) {
      const std::string typeName = entry.key();
      const auto& fields = entry.value();
      auto comp = std::find_if(node->components.begin(), node->components.end(),
                               [&](const ComponentBlueprint& c) { return c.type->name == typeName; });
      if (comp == node->components.end())
        Fail(file, where, "overrides: the object has no component \"" + typeName + "\"");
      if (!fields.is_object()) Fail(file, where, "overrides: " + typeName + ": expected an object of fields");
      for (const auto& item : fields.items()) {
        const std::string field = item.key();
        const auto& value = item.value();
        if (field == "enabled") {
          if (!value.is_boolean()) Fail(file, where, typeName + ".enabled: expected true or false");
          comp->enabled = value.get<bool>();
          continue;
        }
        if (!comp->type->FindField(field))
          Fail(file, where, typeName + "." + field + ": " + typeName + " has no such field");
        auto existing = std::find_if(comp->fields.begin(), comp->fields.end(),
                                     [&](const FieldValue& f) { return f.name == field; });
        if (existing != comp->fields.end()) comp->fields.erase(existing);
        comp->fields.push_back({field, value, file, scope});
      }
    }
  }
}

}  // namespace engine
