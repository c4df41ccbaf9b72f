#pragma once

#include "game/services/pooling/PooledComponent.h"

namespace game {

// The plain pooled component, for any scene object with a rigid body that a pool should
// recycle: switched off, it goes back to the pool that handed it out.
class PoolObject : public pooling::PooledComponent<PoolObject> {
 public:
  void CheckFields(engine::FieldCheck& check) override;
};

}  // namespace game
