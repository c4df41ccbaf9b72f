#pragma once

#include <string>
#include <vector>

#include "engine/scene/ObjectBlueprint.h"

namespace engine {

class Component;
class Engine;
class Object;
class Scene;
class Transform;

// Turns object specs into objects of a scene, in phases: make every object and component,
// then apply every designer field (references resolve against the finished tree), then let
// each component check its values. Nothing comes alive here; on a fault the objects made so
// far are removed again and a LoadError names file, object path and field.
class SceneBuilder {
 public:
  SceneBuilder(Engine& engine, Scene& scene);

  // scopes: how many reference scopes the specs use. sceneScope: scope 0 resolves paths from
  // the scene's roots (a scene file); otherwise from the first built root (a template copy), and
  // the components' checks hear that they are not a scene's own (FieldCheck::InScene).
  // templateAlone: the build only checks a template on its own (see FieldCheck::TemplateAlone).
  std::vector<Object*> Build(const std::vector<ObjectBlueprint>& roots, Transform* parent, int scopes, bool sceneScope,
                             bool templateAlone = false);

 private:
  struct Pending {
    Component* component;
    const FieldValue* value;
  };
  struct Built {
    Component* component;
    std::string file;
  };

  Object& Make(const ObjectBlueprint& spec, Transform* parent);
  void ApplyFields();
  void CheckFields();
  const std::string& FileThatSet(const Built& built, const std::string& field) const;
  void Discard();

  Engine& engine_;
  Scene& scene_;
  bool sceneScope_ = true;
  bool templateAlone_ = false;
  std::vector<Object*> roots_;
  std::vector<Object*> scopeRoots_;
  std::vector<Pending> pending_;
  std::vector<Built> components_;
};

}  // namespace engine
