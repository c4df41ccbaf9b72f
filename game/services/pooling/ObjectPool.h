#pragma once

#include <algorithm>
#include <functional>
#include <memory>
#include <typeinfo>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "game/services/pooling/IPoolable.h"
#include "game/services/pooling/Pool.h"
#include "game/services/pooling/ReturnAction.h"

namespace engine {
class Container;
class Engine;
}  // namespace engine

namespace game::pooling {

// The parts of a pool that do not depend on the pooled type.
class PoolCopies {
 public:
  // A copy of templ at the scene's root, plain or made through container when there is one.
  static engine::Object& Make(engine::Engine& engine, const engine::TemplateRef& templ,
                              const engine::Container* container);
  // Whether copies of templ carry a component of that type on their root: what whoever pools
  // a template checks when the content loads.
  static bool Carries(const engine::TemplateRef& templ, const std::type_info& component);
  // The "pool" trace entry of one pull; made: the pool had to make a new object.
  static void TracePull(engine::Engine& engine, const engine::TemplateRef& templ, bool made);
  [[noreturn]] static void Lacks(engine::Engine& engine, const engine::TemplateRef& templ,
                                 const std::type_info& component);
  static engine::Engine& EngineOf(const engine::Container& container);
};

// A pool of scene objects copied from one template, keyed by the component T that callers
// work with. It starts with what it is told to make in advance and grows by one object each
// time it is asked for one while none waits; it never shrinks. Objects come back when their
// scene object is switched off (T implements IPoolable<T>), the latest returned goes out
// first. Not movable: handed-out objects hold callbacks bound to it.
template <class T>
class ObjectPool final : public Pool<T> {
 public:
  using Callback = std::function<void(T&)>;

  // An empty pool whose new objects are made through the container, so that they are injected.
  ObjectPool(engine::TemplateRef templ, engine::Container& container)
      : _template(templ), _diContainer(&container), engine_(PoolCopies::EngineOf(container)) {}
  // A plain pool with numToSpawn objects made in advance.
  ObjectPool(engine::Engine& engine, engine::TemplateRef templ, int numToSpawn)
      : _template(templ), engine_(engine) {
    Spawn(numToSpawn);
  }
  // The same, calling pull with every object handed out and push with every one given back.
  ObjectPool(engine::Engine& engine, engine::TemplateRef templ, Callback pull, Callback push, int numToSpawn)
      : _push(std::move(push)), _pull(std::move(pull)), _template(templ), engine_(engine) {
    Spawn(numToSpawn);
  }
  ObjectPool(const ObjectPool&) = delete;
  ObjectPool& operator=(const ObjectPool&) = delete;

  // Objects waiting to be handed out.
  int PooledCount() const { return static_cast<int>(pooledObjects.size()); }
  // Objects this pool has made, handed out or waiting.
  int MadeCount() const { return made_; }

  // Takes an object: the latest returned, or a new plain copy.
  T& Pull() override { return HandOut(false); }
  // The same, but a new object is made through the container and so injected.
  T& PullInjected() { return HandOut(true); }
  T& Pull(engine::Vec3 position) {
    T& t = Pull();
    t.GetTransform().SetPosition(position);
    return t;
  }
  T& Pull(engine::Vec3 position, engine::Quat rotation) {
    T& t = Pull();
    t.GetTransform().SetPosition(position);
    t.GetTransform().SetRotation(rotation);
    return t;
  }
  engine::Object& PullSceneObject() { return Pull().GetObject(); }
  engine::Object& PullSceneObject(engine::Vec3 position) { return Pull(position).GetObject(); }
  engine::Object& PullSceneObject(engine::Vec3 position, engine::Quat rotation) {
    return Pull(position, rotation).GetObject();
  }

  // Gives an object back and switches it off. An object already waiting stays as it is.
  void Push(T& t) override {
    if (IsWaiting(t)) return;
    pooledObjects.push_back(engine::HandleTo(&t));
    if (_push) _push(t);
    t.GetObject().SetActive(false);
  }

 private:
  T& HandOut(bool injected) {
    T* t = nullptr;
    // An object destroyed while it waited is passed over.
    while (!t && !pooledObjects.empty()) {
      t = pooledObjects.back().Get();
      pooledObjects.pop_back();
    }
    const bool made = t == nullptr;
    if (made) t = &Copy(injected ? _diContainer : nullptr);
    t->GetObject().SetActive(true);
    t->Initialize(ReturnAction<T>(*this, alive_));
    if (_pull) _pull(*t);
    PoolCopies::TracePull(engine_, _template, made);
    return *t;
  }

  void Spawn(int number) {
    for (int i = 0; i < number; ++i) {
      T& t = Copy(nullptr);
      pooledObjects.push_back(engine::HandleTo(&t));
      t.GetObject().SetActive(false);
    }
  }

  T& Copy(const engine::Container* container) {
    T* t = PoolCopies::Make(engine_, _template, container).template GetComponent<T>();
    if (!t) PoolCopies::Lacks(engine_, _template, typeid(T));
    ++made_;
    return *t;
  }

  bool IsWaiting(const T& t) const {
    return std::any_of(pooledObjects.begin(), pooledObjects.end(),
                       [&t](const engine::Handle<T>& waiting) { return waiting.Get() == &t; });
  }

  Callback _push;
  Callback _pull;
  // Last in, first out.
  std::vector<engine::Handle<T>> pooledObjects;
  engine::TemplateRef _template;
  engine::Container* _diContainer = nullptr;
  engine::Engine& engine_;
  int made_ = 0;
  // Expires with the pool, and with it every return callback the pool handed out.
  std::shared_ptr<const char> alive_ = std::make_shared<const char>('\0');
};

}  // namespace game::pooling
