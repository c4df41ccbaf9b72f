#pragma once

#include <string>
#include <typeindex>
#include <unordered_map>

#include "engine/scene/LoadError.h"

namespace engine {

class Component;
class Engine;
class Object;
class Transform;
struct TemplateRef;

// A scene's injection context: each service type bound once to one instance, and every
// component's Construct(...) called with the services of its parameter types.
class Container {
 public:
  explicit Container(Engine& engine);

  Engine& GetEngine() const { return engine_; }

  // Binds T to instance as a single. Binding a type twice is a content fault.
  template <class T>
  void Bind(T& instance) {
    BindRaw(typeid(T), &instance);
  }

  template <class T>
  T* TryResolve() const {
    if constexpr (std::is_same_v<T, Container>) {
      return const_cast<Container*>(this);
    }
    auto it = bindings_.find(typeid(T));
    return it == bindings_.end() ? nullptr : static_cast<T*>(it->second);
  }

  // The bound instance; an unbound type is a load error naming the type.
  template <class T>
  T& Resolve() const {
    if (T* t = TryResolve<T>()) return *t;
    throw LoadError(UnboundMessage(typeid(T)));
  }

  // Calls the component's injection method, if its type declares one.
  void Inject(Component& component) const;
  // Injects every component of the object and its children, inactive ones included.
  void InjectTree(Object& root) const;

  // A copy of a template made through the container: injected right after copying, before
  // any of its components is created or enabled.
  Object& Instantiate(const TemplateRef& templ, Transform* parent = nullptr) const;

  void Clear() { bindings_.clear(); }

 private:
  void BindRaw(std::type_index type, void* instance);
  std::string UnboundMessage(std::type_index type) const;

  Engine& engine_;
  std::unordered_map<std::type_index, void*> bindings_;
};

}  // namespace engine
