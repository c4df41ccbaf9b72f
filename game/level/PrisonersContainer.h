#pragma once

#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Handle.h"
#include "engine/scene/Component.h"

namespace game {

class Prisoner;

// The level's prisoners: the direct children of its object that carry a Prisoner, in child
// order. It keeps the ones still locked and announces their number at start and on every
// change; the exit of a prisoner level and the HUD's counter listen.
class PrisonersContainer : public engine::Component {
 public:
  // The number of prisoners still locked.
  engine::Event<int> OnPrisonersAmountChanged;

  // The number of prisoners still locked, as the container would announce it now.
  int Count() const { return static_cast<int>(_allPrisoners.size()); }

  // A prisoner freed: no longer counted.
  void ReleasePrisoner(Prisoner& prisoner);
  // A prisoner locked again: counted once more, unless it is counted already.
  void LockPrisoner(Prisoner& prisoner);
  // Shows or hides the pointer icons of the prisoners still locked.
  void EnablePointers();
  void DisablePointers();

  void OnCreated() override;
  void OnStart() override;
  // "caged", the number still locked.
  void DumpState(engine::DumpWriter& out) const override;

 private:
  void Announce();

  // The prisoners still locked, in the order they were registered or locked again.
  std::vector<engine::Handle<Prisoner>> _allPrisoners;
};

}  // namespace game
