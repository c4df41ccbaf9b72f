#pragma once

#include <algorithm>
#include <cstddef>
#include <string>
#include <typeindex>

#include "engine/core/Handle.h"
#include "engine/scene/Container.h"
#include "engine/scene/Installer.h"

namespace engine {

// A designer field's name as a template argument: BindingInstaller<Pool, "_pool">.
template <std::size_t N>
struct FieldName {
  constexpr FieldName(const char (&text)[N]) { std::copy_n(text, N, chars); }  // NOLINT: reads as a string
  char chars[N];
};

// What is wrong when an installer's field names no instance of its service.
std::string UnnamedServiceMessage(const Component& installer, std::type_index service);

// Binds one service of a scene: the designer names the instance in the field Field of the
// scene's context object, and every component of the scene receives it as its T. Register one
// line per service, under the installer's own name:
//   registry.Add<engine::BindingInstaller<Pool, "_pool">>("PoolInstaller");
template <class T, FieldName Field>
class BindingInstaller : public Installer {
 public:
  static void Describe(Fields<BindingInstaller>& f) { f.Field(Field.chars, &BindingInstaller::_service); }

  void CheckFields(FieldCheck& check) override {
    if (!_service) check.Fail(Field.chars, UnnamedServiceMessage(*this, typeid(T)));
  }
  void InstallBindings(Container& container) override { container.Bind<T>(*_service); }

 private:
  Handle<T> _service;
};

}  // namespace engine
