/*
 * Registers the agent and surface component types with the scene's component registry, each under
 * its name string.
 */
#include "engine/nav/NavigationComponents.h"

#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/scene/ComponentRegistry.h"

namespace engine {

void RegisterNavigationComponents(ComponentRegistry& registry) {
  registry.Add<NavMeshAgent>("NavMeshAgent");
  registry.Add<NavMeshSurface>("NavMeshSurface");
}

}  // namespace engine
