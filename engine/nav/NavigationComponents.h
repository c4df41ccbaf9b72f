#pragma once

namespace engine {

class ComponentRegistry;

// NavMeshAgent and NavMeshSurface, by those names.
void RegisterNavigationComponents(ComponentRegistry& registry);

}  // namespace engine
