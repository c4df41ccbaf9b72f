#pragma once

namespace game {

class LevelCheck;

// What sneak --check-levels asks of the weapons a level lays out.

// Every weapon point can be reached from the hero's start, and an Enemies level lays a weapon
// that a player who has bought nothing is given: the level must be won from a fresh save.
void CheckWeaponPoints(LevelCheck& check);

}  // namespace game
