#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/Container.h"
#include "engine/scene/Object.h"

namespace engine {

class Engine;

// One loaded scene: its objects, its root order and its injection context.
class Scene {
 public:
  Scene(Engine& engine, std::string name, int buildIndex);
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;
  ~Scene();

  const std::string& Name() const { return name_; }
  // Index in the build's scene list; -1 for scenes that are not in it.
  int BuildIndex() const { return buildIndex_; }
  Engine& GetEngine() const { return engine_; }
  Container& GetContainer() { return container_; }

  // Makes an object at the root, or under parent. It becomes active in the hierarchy (and its
  // components come alive) only when the engine activates it.
  Object& CreateObject(std::string name, Transform* parent = nullptr);

  const std::vector<Object*>& Roots() const { return roots_; }
  // Finds an object by its "/"-separated path from the scene root.
  Object* Find(std::string_view path) const;

  // Every component of type T in the scene, in hierarchy order.
  template <class T>
  void FindComponents(std::vector<T*>& out, bool includeInactive = false) const {
    for (Object* root : roots_) root->GetComponentsInChildren<T>(out, includeInactive);
  }
  template <class T>
  T* FindComponent(bool includeInactive = false) const {
    for (Object* root : roots_)
      if (T* t = root->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
  }

  std::size_t ObjectCount() const { return objects_.size(); }

 private:
  friend class Engine;
  friend class Object;
  friend class SceneBuilder;

  void AddRoot(Object& o);
  void RemoveRoot(Object& o);
  std::shared_ptr<Object> Release(Object& o);
  void Adopt(std::shared_ptr<Object> o);

  Engine& engine_;
  std::string name_;
  int buildIndex_;
  Container container_;
  std::vector<std::shared_ptr<Object>> objects_;
  std::vector<Object*> roots_;
};

}  // namespace engine
