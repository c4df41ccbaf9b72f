#include "engine/app/SceneDump.h"

#include "engine/scene/Component.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Scene.h"

namespace engine {

namespace {

nlohmann::ordered_json DumpObject(const Object& o) {
  nlohmann::ordered_json j;
  j["name"] = o.Name();
  j["active"] = o.ActiveSelf();
  j["layer"] = o.Layer();
  const Vec3 p = o.GetTransform().Position();
  j["position"] = {p.x, p.y, p.z};
  auto& components = j["components"] = nlohmann::ordered_json::array();
  for (const auto& c : o.Components()) {
    components.push_back({{"type", c->Type() ? c->Type()->name : "(code)"}, {"enabled", c->EnabledSelf()}});
  }
  auto& children = j["children"] = nlohmann::ordered_json::array();
  for (const Transform* child : o.GetTransform().Children()) children.push_back(DumpObject(child->GetObject()));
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
