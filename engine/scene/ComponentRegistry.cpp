/*
 * Stores component types and finds them by content name or by C++ type, and finds a type's fields
 * and operations by name. A lookup that matches nothing returns nullptr and leaves the error to
 * the caller.
 */
#include "engine/scene/ComponentRegistry.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

namespace engine {

const FieldInfo* ComponentType::FindField(std::string_view field) const {
  for (const auto& f : fields)
    if (f.name == field) return &f;
  return nullptr;
}

const OperationInfo* ComponentType::FindOperation(std::string_view op) const {
  for (const auto& o : operations)
    if (o.name == op) return &o;
  return nullptr;
}

ComponentType& ComponentRegistry::Insert(ComponentType type) {
  auto owned = std::make_unique<ComponentType>(std::move(type));
  // The type lives on the heap, so this reference and the pointers in both maps stay valid when
  // types_ grows.
  ComponentType& ref = *owned;
  byName_[ref.name] = &ref;
  byType_[ref.type] = &ref;
  types_.push_back(std::move(owned));
  return ref;
}

const ComponentType* ComponentRegistry::Find(std::string_view name) const {
  auto it = byName_.find(std::string(name));
  return it == byName_.end() ? nullptr : it->second;
}

const ComponentType* ComponentRegistry::Find(std::type_index type) const {
  auto it = byType_.find(type);
  return it == byType_.end() ? nullptr : it->second;
}

std::string ComponentRegistry::NameOf(std::type_index type) const {
  if (const ComponentType* t = Find(type)) return t->name;
  int status = 0;
  // The demangled text comes from malloc, so it is released with free; if demangling fails, the
  // raw type name is used.
  std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                   std::free);
  std::string name = status == 0 && demangled ? demangled.get() : type.name();
  // Services are named as the game names them, without the code's namespaces.
  if (const auto colon = name.rfind("::"); colon != std::string::npos) name = name.substr(colon + 2);
  return name;
}

}  // namespace engine
