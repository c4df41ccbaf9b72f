#pragma once

#include "game/weapons/Weapon.h"

namespace game {

// A knife: each use kills its target at once.
class Knife : public Weapon {
 public:
  void Use(Enemy& target) override;
};

}  // namespace game
