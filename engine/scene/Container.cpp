/*
 * Keeps one instance per service type and hands the container to each component's registered
 * injection function. Faults come out as LoadError, with the object path and type name added on
 * the way up.
 */
#include "engine/scene/Container.h"

#include "engine/scene/Component.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Engine.h"

namespace engine {

Container::Container(Engine& engine) : engine_(engine) {}

void Container::BindRaw(std::type_index type, void* instance) {
  if (!instance) throw LoadError("cannot bind " + engine_.Registry().NameOf(type) + " to nothing");
  // emplace leaves an existing binding alone, so the first instance is still bound when the
  // duplicate throws.
  if (!bindings_.emplace(type, instance).second)
    throw LoadError(engine_.Registry().NameOf(type) + " is bound twice in this scene");
}

std::string Container::UnboundMessage(std::type_index type) const {
  return "nothing in this scene provides " + engine_.Registry().NameOf(type);
}

void Container::Inject(Component& component) const {
  const ComponentType* type = component.Type();
  if (!type || !type->inject) return;
  try {
    type->inject(component, *this);
  } catch (const LoadError& e) {
    throw LoadError(component.GetObject().Path() + ": " + type->name + ".Construct: " + e.what());
  }
}

void Container::InjectTree(Object& root) const {
  for (const auto& c : root.Components()) Inject(*c);
  // A parent's components are injected before those of its children.
  for (Transform* child : root.GetTransform().Children()) InjectTree(child->GetObject());
}

// Passes itself as the injector, so the engine fills the copy from this container's bindings.
Object& Container::Instantiate(const TemplateRef& templ, Transform* parent) const {
  return engine_.Instantiate(*templ.templ, parent, this);
}

}  // namespace engine
