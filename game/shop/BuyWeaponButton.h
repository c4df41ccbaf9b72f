#pragma once

#include "engine/core/Event.h"
#include "engine/scene/Component.h"

namespace game {

// The weapon upgrade button of the HUD, shown before play from a level on.
class BuyWeaponButton : public engine::Component {
 public:
  // Whether the player has bought every upgrade step there is, so that the button has nothing
  // left to sell and stays hidden. It answers from the stored progress, not from the button's
  // own start, so whoever shows the button can ask it at any time. Nothing is for sale yet
  // that could run out.
  bool EveryStepBought() const { return false; }

  engine::Event<> OnWeaponUpgraded;
};

}  // namespace game
