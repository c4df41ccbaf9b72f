/*
 * Turns the JSON of a scene or template into a tree of object blueprints. ReadScene and
 * ReadTemplate store the document, then walk it through ReadObject, which recurses by way of
 * ReadChildren and hands objects with a "template" member to Instantiate. That copies the
 * template's finished tree and lays the instance's own members over it. Field values carry a scope
 * number telling where their references resolve: 0 is the file being read, and the running count
 * in scopes gives each copy a range of its own.
 */
#include "engine/scene/BlueprintReader.h"

#include <algorithm>

#include "engine/content/JsonCursor.h"
#include "engine/content/JsonDocument.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Template.h"

namespace engine {

namespace {

// Shifts a copied tree's scope numbers into the range reserved for the copy: with base 3, scopes 0
// and 1 become 3 and 4. A negative object scope is kept; fields need no such test, since ReadField
// stores scopes that start at 0.
void Renumber(ObjectBlueprint& spec, int base) {
  if (spec.scope >= 0) spec.scope += base;
  for (auto& c : spec.components)
    for (auto& f : c.fields) f.scope += base;
  for (auto& child : spec.children) Renumber(child, base);
}

// Walks child names from root: "Body/Arm" goes to the child Body, then to its child Arm, while ""
// and "." give root itself. A leading, trailing or doubled slash gives null, as does an unknown
// name. The pointer leads into a children vector, so it goes stale when that vector grows.
ObjectBlueprint* FindSpec(ObjectBlueprint& root, std::string_view path) {
  if (path.starts_with('/') || path.ends_with('/') || path.find("//") != std::string_view::npos) return nullptr;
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
  // Runs on a throw as well, so a template that failed to load does not linger in the list and
  // look like a cycle later.
  ~Expanding() { names_.pop_back(); }
  Expanding(const Expanding&) = delete;
  Expanding& operator=(const Expanding&) = delete;

 private:
  std::vector<std::string>& names_;
};

Vec3 ReadVec3(const JsonCursor& in, float limit) {
  const auto xyz = in.Floats(3, -limit, limit);
  return {xyz[0], xyz[1], xyz[2]};
}

// The name a list item gives itself, checked before it names the object in messages.
std::string ReadName(const JsonCursor& item) {
  const JsonCursor name = item.Member("name");
  if (!name.IsString() || name.String().empty()) name.FailExpected("a non-empty name");
  // FindSpec splits paths at the slash, so a name holding one could never be addressed.
  if (name.String().find('/') != std::string::npos)
    item.Named(name.String()).Member("name").Fail("a name cannot hold \"/\"");
  return name.String();
}

}  // namespace

BlueprintReader::BlueprintReader(const ComponentRegistry& registry, TemplateLookup templates, LayerLookup layers,
                                 std::vector<std::string>& expanding)
    : registry_(registry), templates_(std::move(templates)), layers_(std::move(layers)), expanding_(expanding) {}

std::vector<ObjectBlueprint> BlueprintReader::ReadScene(const std::shared_ptr<const JsonDocument>& doc, int& scopes) {
  doc_ = doc;
  const JsonCursor root = doc->Root();
  if (!root.IsObject()) root.FailExpected("a scene, {\"objects\": [...]}");
  const JsonCursor objects = root.Member("objects");
  root.KnownKeys({"objects"});
  // Scope 0 stands for this file's own values, so the first copy must start at 1 or later.
  scopes = std::max(scopes, 1);
  std::vector<ObjectBlueprint> roots;
  for (const JsonCursor& item : objects.Items()) {
    roots.push_back(ReadObject(item, {}, 1, 0, scopes));
    const auto& name = roots.back().name;
    if (std::count_if(roots.begin(), roots.end(), [&](const ObjectBlueprint& r) { return r.name == name; }) > 1)
      item.Named(name).Fail("two root objects share this name");
  }
  return roots;
}

ObjectBlueprint BlueprintReader::ReadTemplate(const std::shared_ptr<const JsonDocument>& doc, int& scopes) {
  doc_ = doc;
  scopes = std::max(scopes, 1);
  return ReadObject(doc->Root(), {}, 1, 0, scopes);
}

ObjectBlueprint BlueprintReader::ReadObject(const JsonCursor& item, std::string_view under, int depth, int scope,
                                            int& scopes) {
  if (!item.IsObject()) item.FailExpected("an object");
  const std::string name = ReadName(item);
  const JsonCursor in = item.Named(under.empty() ? name : std::string(under) + "/" + name);
  if (in.Has("template")) return Instantiate(in, name, depth, scope, scopes);
  if (in.Has("overrides")) in.Member("overrides").Fail("only a template instance has overrides");
  if (in.Has("addChildren"))
    in.Member("addChildren").Fail("only a copy of a template takes children by path; write them under \"children\"");
  in.KnownKeys({"name", "active", "layer", "tag", "position", "rotation", "scale", "components", "children"});

  ObjectBlueprint spec;
  spec.name = name;
  if (const auto components = in.Optional("components"))
    for (const JsonCursor& c : components->Items()) spec.components.push_back(ReadComponent(c, scope));
  if (const auto children = in.Optional("children")) ReadChildren(*children, {}, spec, depth, scope, scopes);
  ReadPlacement(in, spec);
  return spec;
}

ObjectBlueprint BlueprintReader::Instantiate(const JsonCursor& in, const std::string& name, int depth, int scope,
                                             int& scopes) {
  const JsonCursor t = in.Member("template");
  if (!t.IsString()) t.FailExpected("a template name");
  const std::string& templName = t.String();
  // A listed name is a template still being read further up the call chain. If the list is A, B
  // and B asks for A, the message shows A -> B -> A; names before the first match are left out.
  if (auto first = std::find(expanding_.begin(), expanding_.end(), templName); first != expanding_.end()) {
    std::string chain;
    for (auto it = first; it != expanding_.end(); ++it) chain += *it + " -> ";
    t.Fail("\"" + templName + "\" would contain itself: " + chain + templName);
  }
  const Template* templ = nullptr;
  try {
    // The name is listed only during the lookup, so children read further down may use the same
    // template again without counting as a cycle.
    const Expanding expanding(expanding_, templName);
    templ = &templates_(templName);
  } catch (const LoadError& e) {
    t.Fail(e.what());
  }
  // The copied subtree does not pass through ReadChildren at this depth, so its reach is checked
  // here. A copy at depth 3 of a template two objects high reaches 3 - 1 + 2 = 4.
  if (const int reach = depth - 1 + Height(templ->Root()); reach > kMaxObjectDepth)
    t.Fail("objects nest at most " + std::to_string(kMaxObjectDepth) + " deep, and a copy of \"" + templName +
           "\" here reaches " + std::to_string(reach));
  in.KnownKeys({"name", "template", "active", "layer", "tag", "position", "rotation", "scale", "overrides", "components",
                "children", "addChildren"});

  ObjectBlueprint spec = templ->Root();
  // With scopes at 1 and a ScopeCount() of 2, the copy owns 1 and 2 and the next copy starts at 3.
  // Renumbering must come before the overrides and added parts: their fields carry this file's
  // scope, which must not be shifted.
  const int base = scopes;
  scopes += templ->ScopeCount();
  Renumber(spec, base);
  spec.scope = base;
  spec.name = name;
  if (const auto overrides = in.Optional("overrides")) ApplyOverrides(*overrides, spec, templName, scope);
  if (const auto components = in.Optional("components"))
    for (const JsonCursor& c : components->Items()) spec.components.push_back(ReadComponent(c, scope));
  if (const auto children = in.Optional("children")) ReadChildren(*children, {}, spec, depth, scope, scopes);
  if (const auto added = in.Optional("addChildren")) AddChildren(*added, spec, templName, depth, scope, scopes);
  ReadPlacement(in, spec);
  return spec;
}

// added: {"path/in/the/copy": [objects]}, "" for the copy's root. The new children belong to the
// file being read, so their references resolve there.
void BlueprintReader::AddChildren(const JsonCursor& added, ObjectBlueprint& instance, const std::string& templName,
                                  int depth, int scope, int& scopes) {
  for (const JsonCursor& list : added.Members()) {
    const std::string& path = list.Key();
    // Looked up anew for each entry, since children added by an earlier one may have moved objects
    // within their vector.
    ObjectBlueprint* node = FindSpec(instance, path);
    if (!node) list.Fail("the copy of \"" + templName + "\" has no object \"" + path + "\"");
    // In a copy at depth 2, "Body/Arm" holds one slash, so Arm sits at 2 + 1 + 1 = 4.
    const int nodeDepth = path.empty() || path == "." ? depth : depth + static_cast<int>(std::count(path.begin(), path.end(), '/')) + 1;
    ReadChildren(list, path == "." ? std::string_view{} : std::string_view(path), *node, nodeDepth, scope, scopes);
  }
}

void BlueprintReader::ReadChildren(const JsonCursor& list, std::string_view under, ObjectBlueprint& spec, int depth,
                                   int scope, int& scopes) {
  const std::vector<JsonCursor> items = list.Items();
  if (!items.empty() && depth >= kMaxObjectDepth)
    list.Fail("objects nest at most " + std::to_string(kMaxObjectDepth) + " deep");
  for (const JsonCursor& item : items) {
    spec.children.push_back(ReadObject(item, under, depth + 1, scope, scopes));
    const auto& childName = spec.children.back().name;
    // In a copy the vector also holds the template's children, so a new child cannot take one of
    // their names.
    if (std::count_if(spec.children.begin(), spec.children.end(),
                      [&](const ObjectBlueprint& s) { return s.name == childName; }) > 1)
      item.Named(under.empty() ? childName : std::string(under) + "/" + childName)
          .Fail("two children of one object share this name");
  }
}

// Each member left out keeps what spec already holds, so an instance inherits the placement of its
// template's root.
void BlueprintReader::ReadPlacement(const JsonCursor& in, ObjectBlueprint& spec) {
  spec.active = in.Bool("active", spec.active);
  if (const auto layer = in.Optional("layer")) spec.layer = ReadLayer(*layer, layers_);
  spec.tag = in.String("tag", spec.tag);
  if (const auto p = in.Optional("position")) spec.position = ReadVec3(*p, kMaxPlacement);
  if (const auto r = in.Optional("rotation")) spec.rotation = ReadVec3(*r, kMaxPlacement);
  if (const auto s = in.Optional("scale")) spec.scale = ReadVec3(*s, kMaxScale);
}

ComponentBlueprint BlueprintReader::ReadComponent(const JsonCursor& item, int scope) {
  const JsonCursor typeAt = item.Member("type");
  const std::string& typeName = typeAt.String();
  const ComponentType* type = registry_.Find(typeName);
  if (!type) typeAt.Fail("unknown component type \"" + typeName + "\"");
  ComponentBlueprint spec;
  spec.type = type;
  spec.file = item.File();
  for (const JsonCursor& f : item.Labelled(typeName).Members())
    if (f.Key() != "type") ReadField(f, spec, scope);
  return spec;
}

// f: a member of a component, whose field path reads "Type.field".
void BlueprintReader::ReadField(const JsonCursor& f, ComponentBlueprint& component, int scope) {
  const std::string& field = f.Key();
  if (field == "enabled") {
    component.enabled = f.Bool();
    return;
  }
  if (!component.type->FindField(field)) f.Fail(component.type->name + " has no such field");
  // An override replaces the template's value instead of standing beside it. The new entry carries
  // the scope and document of the overriding file, and holds the address of the JSON value, so
  // that document must outlive it.
  std::erase_if(component.fields, [&](const FieldValue& v) { return v.name == field; });
  component.fields.push_back({field, &f.Value(), doc_, scope});
}

// overrides: {path: {component type: {field: value}}}. Instantiate calls this before appending the
// instance's own components, so only those from the template can be reached. Where an object has
// two components of one type, the first is changed.
void BlueprintReader::ApplyOverrides(const JsonCursor& overrides, ObjectBlueprint& instance,
                                     const std::string& templName, int scope) {
  for (const JsonCursor& target : overrides.Members()) {
    const std::string& path = target.Key();
    ObjectBlueprint* node = FindSpec(instance, path);
    if (!node) target.Fail("the copy of \"" + templName + "\" has no object \"" + path + "\"");
    const JsonCursor at = path.empty() || path == "." ? target.Labelled({}) : target.Named(path);
    for (const JsonCursor& fields : at.Members()) {
      auto comp = std::find_if(node->components.begin(), node->components.end(),
                               [&](const ComponentBlueprint& c) { return c.type->name == fields.Key(); });
      if (comp == node->components.end()) fields.Fail("the object has no component \"" + fields.Key() + "\"");
      for (const JsonCursor& f : fields.Members()) ReadField(f, *comp, scope);
    }
  }
}

}  // namespace engine
