#pragma once

namespace game {

class LevelCheck;

// What sneak --check-levels asks of a level's objects.

// Every locked door is a passage that opens once a key of its colour can be reached.
void AddLockedDoorPassages(LevelCheck& check);
// Every remote door is a passage that opens once its switch can be reached.
void AddRemoteDoorPassages(LevelCheck& check);
// The exit's gates are a passage that opens once its objective can be met: at once (Open),
// once every prisoner (Prisoners) or every guard (Enemies) can be reached.
void AddExitPassages(LevelCheck& check);
// Every key can be reached, and every door has a key of its colour in the level.
void CheckKeysAndDoors(LevelCheck& check);
// Every prisoner can be reached.
void CheckPrisoners(LevelCheck& check);
// Every switch can be reached, and names the door it opens.
void CheckSwitches(LevelCheck& check);
// The level has an exit, which can be reached, and its objective can be met: a prisoner to
// free in a Prisoners level, a guard to kill in an Enemies level, and each of them reachable.
void CheckExit(LevelCheck& check);

}  // namespace game
