#pragma once

namespace game {

class LevelCheck;

// What sneak --check-levels asks of a level's objects.

// Every locked door is a passage that opens once a key of its colour can be reached.
void AddLockedDoorPassages(LevelCheck& check);
// Every key can be reached, and every door has a key of its colour in the level.
void CheckKeysAndDoors(LevelCheck& check);
// Every prisoner can be reached.
void CheckPrisoners(LevelCheck& check);

}  // namespace game
