/*
 * Turns a scene into JSON by walking down from its roots: each object writes its own fields, then
 * its components, then calls itself for its children. Ordered JSON keeps the members in the order
 * they are written here.
 */
#include "engine/app/SceneDump.h"

#include "engine/scene/Component.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/DumpWriter.h"
#include "engine/scene/Scene.h"

namespace engine {

namespace {

nlohmann::ordered_json DumpComponent(const Component& c) {
  nlohmann::ordered_json j;
  // A component without a registered type has no name to give and shows as "(code)".
  j["type"] = c.Type() ? c.Type()->name : "(code)";
  j["enabled"] = c.EnabledSelf();
  nlohmann::ordered_json state = nlohmann::ordered_json::object();
  DumpWriter writer(state);
  c.DumpState(writer);
  if (!state.empty()) j["state"] = std::move(state);
  return j;
}

nlohmann::ordered_json DumpObject(const Object& o) {
  nlohmann::ordered_json j;
  j["name"] = o.Name();
  j["active"] = o.ActiveSelf();
  j["layer"] = o.Layer();
  const Transform& t = o.GetTransform();
  DumpWriter(j).Vector("position", t.Position()).Float("yaw", YawOf(t.Forward()));
  // Filled before "children" is added: ordered_json keeps its members in a vector, so a new key
  // can move them and invalidate this reference.
  auto& components = j["components"] = nlohmann::ordered_json::array();
  for (const auto& c : o.Components()) components.push_back(DumpComponent(*c));
  auto& children = j["children"] = nlohmann::ordered_json::array();
  for (const Transform* child : t.Children()) children.push_back(DumpObject(child->GetObject()));
  return j;
}

}  // namespace

nlohmann::ordered_json DumpScene(const Scene& scene) {
  nlohmann::ordered_json j;
  j["scene"] = scene.Name();
  j["index"] = scene.BuildIndex();
  auto& objects = j["objects"] = nlohmann::ordered_json::array();
  for (const Object* root : scene.Roots()) objects.push_back(DumpObject(*root));
  return j;
}

}  // namespace engine
