#pragma once

#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/scene/Transform.h"
#include "engine/scene/UpdateKinds.h"

namespace engine {

class Component;
class Engine;
class Scene;

// A scene object: a name, its own active flag, a layer, a transform and an ordered list of
// components. It is active in the hierarchy when it and all its ancestors are active.
class Object : public std::enable_shared_from_this<Object> {
 public:
  Object(Scene& scene, std::string name);
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;
  ~Object();

  const std::string& Name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  // The path of names from the scene root, "Level/Walls/Wall 1".
  std::string Path() const;

  bool ActiveSelf() const { return activeSelf_; }
  bool ActiveInHierarchy() const { return activeInHierarchy_; }
  void SetActive(bool active);

  int Layer() const { return layer_; }
  void SetLayer(int layer) { layer_ = layer & 31; }
  const std::string& Tag() const { return tag_; }
  void SetTag(std::string tag) { tag_ = std::move(tag); }

  Transform& GetTransform() { return transform_; }
  const Transform& GetTransform() const { return transform_; }
  Scene& GetScene() const { return *scene_; }
  Engine& GetEngine() const;

  // Adds a component made in code, of a registered type or not. It is created and enabled at
  // once when the object is active, and updated like any other; it is not injected.
  template <class T>
  T& AddComponent() {
    auto c = std::make_shared<T>();
    T& ref = *c;
    Attach(std::move(c), typeid(T), UpdatesOf<T>());
    return ref;
  }

  // Look-ups. On the own object; among the children depth first with the own object first;
  // among the ancestors with the own object first.
  template <class T>
  T* GetComponent() const;
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  T* GetComponentInParent(bool includeInactive = false) const;
  template <class T>
  void GetComponents(std::vector<T*>& out) const;
  template <class T>
  void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const;

  const std::vector<std::shared_ptr<Component>>& Components() const { return components_; }

  // Queues the object and its children for destruction at the end of the frame.
  void Destroy();
  bool IsDestroyQueued() const { return destroyQueued_; }

 private:
  friend class Transform;
  friend class Scene;
  friend class Engine;
  friend class SceneBuilder;

  void Attach(std::shared_ptr<Component> component, const std::type_info& type, std::uint8_t updates);
  void ParentChanged();
  bool IsLive() const;

  Scene* scene_;
  std::string name_;
  std::string tag_;
  int layer_ = 0;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = false;
  bool destroyQueued_ = false;
  Transform transform_;
  std::vector<std::shared_ptr<Component>> components_;
};

template <class T>
T* Object::GetComponent() const {
  for (const auto& c : components_)
    if (auto* t = dynamic_cast<T*>(c.get())) return t;
  return nullptr;
}

template <class T>
T* Object::GetComponentInChildren(bool includeInactive) const {
  if (!includeInactive && !activeInHierarchy_) return nullptr;
  if (T* own = GetComponent<T>()) return own;
  for (const Transform* child : transform_.Children())
    if (T* found = child->GetObject().GetComponentInChildren<T>(includeInactive)) return found;
  return nullptr;
}

template <class T>
T* Object::GetComponentInParent(bool includeInactive) const {
  for (const Object* o = this; o != nullptr;
       o = o->transform_.Parent() ? &o->transform_.Parent()->GetObject() : nullptr) {
    if (!includeInactive && !o->activeInHierarchy_) continue;
    if (T* found = o->GetComponent<T>()) return found;
  }
  return nullptr;
}

template <class T>
void Object::GetComponents(std::vector<T*>& out) const {
  for (const auto& c : components_)
    if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
}

template <class T>
void Object::GetComponentsInChildren(std::vector<T*>& out, bool includeInactive) const {
  if (!includeInactive && !activeInHierarchy_) return;
  GetComponents(out);
  for (const Transform* child : transform_.Children())
    child->GetObject().GetComponentsInChildren<T>(out, includeInactive);
}

}  // namespace engine
