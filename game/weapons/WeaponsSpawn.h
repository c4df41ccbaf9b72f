#pragma once

#include "engine/scene/Component.h"

namespace game {

class BuyWeaponButton;

class WeaponsSpawn : public engine::Component {
 public:
  void Construct(BuyWeaponButton& buyWeaponButton) { _buyWeaponButton = &buyWeaponButton; }

 private:
  BuyWeaponButton* _buyWeaponButton = nullptr;
};

}  // namespace game
