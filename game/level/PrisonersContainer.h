#pragma once

#include "engine/core/Event.h"
#include "engine/scene/Component.h"

namespace game {

// The level's prisoners: the direct children of its object, in child order.
class PrisonersContainer : public engine::Component {
 public:
  // The prisoners still to be saved.
  int Count() const;
  // The prisoners' pointer icons on or off, all at once.
  void EnablePointers();
  void DisablePointers();

  // Raised with the prisoners still to be saved, at the start and at every change.
  engine::Event<int> OnPrisonersAmountChanged;
};

}  // namespace game
