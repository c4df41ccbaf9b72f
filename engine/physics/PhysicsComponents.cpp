/*
 * Makes the physics components known to a registry, each under the name of its class.
 */
#include "engine/physics/PhysicsComponents.h"

#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Joint.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/ComponentRegistry.h"

namespace engine {

// Joint itself is not registered: it is abstract, so only its concrete kinds, the hinge and the
// cone-twist, can be created by name.
void RegisterPhysicsComponents(ComponentRegistry& registry) {
  registry.Add<RigidBody>("RigidBody");
  registry.Add<BoxCollider>("BoxCollider");
  registry.Add<SphereCollider>("SphereCollider");
  registry.Add<CapsuleCollider>("CapsuleCollider");
  registry.Add<MeshCollider>("MeshCollider");
  registry.Add<HingeJoint>("HingeJoint");
  registry.Add<ConeTwistJoint>("ConeTwistJoint");
}

}  // namespace engine
