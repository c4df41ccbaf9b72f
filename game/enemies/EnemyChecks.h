#pragma once

namespace game {

class LevelCheck;

// What sneak --check-levels asks of a level's guards.

// The hero starts where no vision cone sees it: a guard watches from the level's first frame.
void CheckVisionCones(LevelCheck& check);
// Every patrol point lies on the navmesh; the hero starts off every guard's patrol route, and
// out of its cone at every patrol point, looking along either leg of the route there.
void CheckPatrols(LevelCheck& check);

}  // namespace game
