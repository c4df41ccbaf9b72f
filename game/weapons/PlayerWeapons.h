#pragma once

#include "engine/core/Event.h"
#include "engine/scene/Component.h"

namespace game {

class Enemy;
class Weapon;

// The hero's weapons, on the hero's object; raises OnWeaponUsed when an attack on a guard starts.
class PlayerWeapons : public engine::Component {
 public:
  engine::Event<Weapon&, Enemy&> OnWeaponUsed;
};

}  // namespace game
