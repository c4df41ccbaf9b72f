#pragma once

#include "game/weapons/Weapon.h"

namespace game {

// A rifle: its kill lands on the Shoot frame of the hero's attack clip.
class Rifle : public Weapon {};

}  // namespace game
