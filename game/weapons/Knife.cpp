/*
 * Adds a kill, in the same call, to the shared weapon use.
 */
#include "game/weapons/Knife.h"

#include "game/enemies/Enemy.h"

namespace game {

void Knife::Use(Enemy& target) {
  Weapon::Use(target);
  target.Kill();
}

}  // namespace game
