/*
 * Holds the bodies behind ObjectPool that need no template parameter, which lets the pool's header
 * do with forward declarations of Engine and Container. A pool's Copy calls Make for each new
 * object and Lacks when that object has no component of the pooled type; HandOut ends with
 * TracePull.
 */
#include "game/services/pooling/ObjectPool.h"

#include <algorithm>

#include "engine/scene/Container.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Template.h"

namespace game::pooling {

engine::Object& PoolCopies::Make(engine::Engine& engine, const engine::TemplateRef& templ,
                                 const engine::Container* container) {
  if (container) return container->Instantiate(templ);
  return engine.Instantiate(templ);
}

// Reads the template's blueprint, so no copy has to be made to answer. Only the root's own list is
// searched, and the type must be equal: a component derived from the one asked for does not count.
bool PoolCopies::Carries(const engine::TemplateRef& templ, const std::type_info& component) {
  if (!templ) return false;
  const auto& components = templ.templ->Root().components;
  return std::any_of(components.begin(), components.end(), [&component](const engine::ComponentBlueprint& c) {
    return c.type && c.type->type == std::type_index(component);
  });
}

void PoolCopies::TracePull(engine::Engine& engine, const engine::TemplateRef& templ, bool made) {
  engine::Trace& trace = engine.GetTrace();
  if (trace.On()) trace.Write("pool", {{"pool", templ.templ->Name()}, {"new", made}});
}

void PoolCopies::Lacks(engine::Engine& engine, const engine::TemplateRef& templ, const std::type_info& component) {
  throw engine::LoadError("templates/" + templ.templ->Name() + ".json: the root has no " +
                          engine.Registry().NameOf(component) + " to pool");
}

engine::Engine& PoolCopies::EngineOf(const engine::Container& container) { return container.GetEngine(); }

}  // namespace game::pooling
