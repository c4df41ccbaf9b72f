/*
 * Fails the field check of a pooled object whose own scene object carries no RigidBody.
 */
#include "game/services/PoolObject.h"

#include "engine/physics/RigidBody.h"

namespace game {

void PoolObject::CheckFields(engine::FieldCheck& check) {
  if (!GetComponent<engine::RigidBody>()) check.Fail("_returnToPull", "a pooled object needs a RigidBody on its object");
}

}  // namespace game
