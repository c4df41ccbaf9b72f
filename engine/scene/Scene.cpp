/*
 * Owns the scene's objects in the flat list objects_, while roots_ and the transform links give
 * the hierarchy. Release and Adopt hand an object from one scene to another, as
 * Object::ParentChanged does for a moved subtree. Adopt leaves roots_ alone, so listing a root is
 * the caller's job.
 */
#include "engine/scene/Scene.h"

#include <algorithm>

#include "engine/scene/Component.h"

namespace engine {

Scene::Scene(Engine& engine, std::string name, int buildIndex)
    : engine_(engine), name_(std::move(name)), buildIndex_(buildIndex), container_(engine) {}

Scene::~Scene() {
  // Children reference their parents; drop the tree links before the objects go.
  roots_.clear();
  for (auto& o : objects_) {
    o->transform_.parent_ = nullptr;
    o->transform_.children_.clear();
  }
  objects_.clear();
}

Object& Scene::CreateObject(std::string name, Transform* parent) {
  auto o = std::make_shared<Object>(*this, std::move(name));
  Object& ref = *o;
  objects_.push_back(std::move(o));
  if (parent) {
    // Written directly, so ParentChanged does not run and nothing is activated here.
    ref.transform_.parent_ = parent;
    parent->children_.push_back(&ref.transform_);
  } else {
    roots_.push_back(&ref);
  }
  return ref;
}

// A root that lacks the rest of the path is passed over and the next root of the same name is
// tried. For "Level/Walls/Wall 1", first is "Level" and Transform::Find gets "Walls/Wall 1".
Object* Scene::Find(std::string_view path) const {
  const auto slash = path.find('/');
  const std::string_view first = path.substr(0, slash);
  for (Object* root : roots_) {
    if (root->Name() != first) continue;
    if (slash == std::string_view::npos) return root;
    if (Transform* t = root->GetTransform().Find(path.substr(slash + 1))) return &t->GetObject();
  }
  return nullptr;
}

void Scene::AddRoot(Object& o) {
  if (std::find(roots_.begin(), roots_.end(), &o) == roots_.end()) roots_.push_back(&o);
}

void Scene::RemoveRoot(Object& o) { roots_.erase(std::remove(roots_.begin(), roots_.end(), &o), roots_.end()); }

std::shared_ptr<Object> Scene::Release(Object& o) {
  auto it = std::find_if(objects_.begin(), objects_.end(), [&](const auto& p) { return p.get() == &o; });
  if (it == objects_.end()) return nullptr;
  // The last entry fills the gap, so objects_ keeps no order; RemoveRoot does keep the order of
  // roots_.
  auto owned = std::move(*it);
  *it = std::move(objects_.back());
  objects_.pop_back();
  RemoveRoot(o);
  return owned;
}

void Scene::Adopt(std::shared_ptr<Object> o) {
  o->scene_ = this;
  objects_.push_back(std::move(o));
}

}  // namespace engine
