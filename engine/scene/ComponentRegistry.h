#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/scene/Container.h"
#include "engine/scene/UpdateKinds.h"

namespace engine {

class Component;
class FieldReader;
class JsonCursor;

// One designer field of a component type: its name in content files, a readable type name
// for messages, and how to read it from a file value.
struct FieldInfo {
  std::string name;
  std::string typeName;
  std::function<void(Component&, const JsonCursor&, FieldReader&)> read;
};

// A public operation that content can call by name (animation events).
struct OperationInfo {
  std::string name;
  std::function<void(Component&)> call;
};

struct ComponentType {
  std::string name;
  std::type_index type{typeid(void)};
  std::function<std::shared_ptr<Component>()> make;
  std::vector<FieldInfo> fields;
  std::vector<OperationInfo> operations;
  std::function<void(Component&, const Container&)> inject;
  std::uint8_t updates = 0;

  const FieldInfo* FindField(std::string_view field) const;
  const OperationInfo* FindOperation(std::string_view op) const;
};

template <class T>
class Fields;

// Every component type that content may name. Each type registers once with its designer
// fields, declared in its static Describe(Fields<T>&).
class ComponentRegistry {
 public:
  template <class T>
  ComponentType& Add(std::string name);

  const ComponentType* Find(std::string_view name) const;
  const ComponentType* Find(std::type_index type) const;
  // The registered name of a type, or a readable stand-in for unregistered ones.
  std::string NameOf(std::type_index type) const;

 private:
  ComponentType& Insert(ComponentType type);

  std::vector<std::unique_ptr<ComponentType>> types_;
  std::unordered_map<std::string, ComponentType*, std::hash<std::string>> byName_;
  std::unordered_map<std::type_index, ComponentType*> byType_;
};

}  // namespace engine

#include "engine/scene/Fields.h"

namespace engine {

namespace detail {
// The injection method may be inherited from a base of T.
template <class T, class B, class... Args>
void InjectVia(void (B::*construct)(Args...), T& component, const Container& container) {
  (component.*construct)(container.Resolve<std::remove_cvref_t<Args>>()...);
}
}  // namespace detail

template <class T>
ComponentType& ComponentRegistry::Add(std::string name) {
  ComponentType type;
  type.name = std::move(name);
  type.type = typeid(T);
  type.make = [] { return std::make_shared<T>(); };
  type.updates = UpdatesOf<T>();
  if constexpr (requires(Fields<T>& f) { T::Describe(f); }) {
    Fields<T> fields(type);
    T::Describe(fields);
  }
  if constexpr (requires { &T::Construct; }) {
    type.inject = [](Component& c, const Container& k) { detail::InjectVia(&T::Construct, static_cast<T&>(c), k); };
  }
  return Insert(std::move(type));
}

}  // namespace engine
