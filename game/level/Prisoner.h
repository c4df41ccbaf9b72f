#pragma once

#include "engine/scene/Component.h"

namespace game {

// A prisoner in its cage; a guard that catches a freed one locks it in again.
class Prisoner : public engine::Component {
 public:
  bool IsInCage() const { return true; }
  void LockPrisoner() {}
};

}  // namespace game
