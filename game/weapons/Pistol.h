#pragma once

#include "game/weapons/Weapon.h"

namespace game {

// A pistol: its kill lands on the Shoot frame of the hero's attack clip.
class Pistol : public Weapon {};

}  // namespace game
