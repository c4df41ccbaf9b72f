/*
 * Keeps an object's active state, components and scene in step with its place in the transform
 * tree. activeSelf_ is the object's own setting, while activeInHierarchy_ is left to
 * Engine::SetHierarchyActive, which SetActive and ParentChanged call with the own flag combined
 * with the parent's state. A root has no parent to ask, so IsLive answers in its place.
 */
#include "engine/scene/Object.h"

#include "engine/scene/Component.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Scene.h"

namespace engine {

Object::Object(Scene& scene, std::string name) : scene_(&scene), name_(std::move(name)), transform_(*this) {}

Object::~Object() = default;

Engine& Object::GetEngine() const { return scene_->GetEngine(); }

std::string Object::Path() const {
  std::string path = name_;
  for (const Transform* p = transform_.Parent(); p != nullptr; p = p->Parent()) path = p->GetObject().Name() + "/" + path;
  return path;
}

void Object::SetActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  const Transform* parent = transform_.Parent();
  const bool parentActive = parent ? parent->GetObject().activeInHierarchy_ : IsLive();
  GetEngine().SetHierarchyActive(*this, active && parentActive);
}

bool Object::IsLive() const {
  // A root is live once its scene has come alive; before that the engine activates it.
  Engine& engine = GetEngine();
  return scene_ == engine.ActiveScene() || scene_ == &engine.PersistentScene();
}

void Object::Destroy() { GetEngine().QueueDestroy(*this); }

void Object::Attach(std::shared_ptr<Component> component, const std::type_info& type, std::uint8_t updates) {
  Component& c = *component;
  c.object_ = this;
  c.type_ = GetEngine().Registry().Find(type);
  c.updates_ = updates;
  components_.push_back(std::move(component));
  if (activeInHierarchy_) {
    GetEngine().Created(c);
    // Tested again after Created: a component that is disabled or already enabled by then, or
    // whose object has gone inactive, is not enabled here.
    if (c.enabledSelf_ && activeInHierarchy_ && !c.enabledNow_) GetEngine().EnableNow(c);
  }
}

void Object::ParentChanged() {
  Transform* parent = transform_.Parent();
  Scene& target = parent ? parent->GetObject().GetScene() : *scene_;
  if (&target != scene_) {
    // Moving under an object of another scene moves the whole subtree into that scene.
    std::vector<Object*> tree{this};
    // Indexed, because push_back can move the vector's storage during the walk.
    for (std::size_t i = 0; i < tree.size(); ++i)
      for (Transform* c : tree[i]->transform_.Children()) tree.push_back(&c->GetObject());
    Scene& from = *scene_;
    // Adopt rewrites scene_, so the old scene is held in from. After the loop scene_ is the
    // target, and the root list changed below is the target's.
    for (Object* o : tree) target.Adopt(from.Release(*o));
  }
  if (parent) {
    scene_->RemoveRoot(*this);
  } else {
    scene_->AddRoot(*this);
  }
  const bool parentActive = parent ? parent->GetObject().activeInHierarchy_ : IsLive();
  GetEngine().SetHierarchyActive(*this, activeSelf_ && parentActive);
}

}  // namespace engine
