#pragma once

namespace engine {

class ComponentRegistry;

// RigidBody, BoxCollider, SphereCollider, CapsuleCollider and MeshCollider, by those names.
void RegisterPhysicsComponents(ComponentRegistry& registry);

}  // namespace engine
