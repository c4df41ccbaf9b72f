#pragma once

namespace game {

class LevelCheck;

// What sneak --check-levels asks of a level's guards.

// The hero starts where no vision cone sees it: a guard watches from the level's first frame.
void CheckVisionCones(LevelCheck& check);

}  // namespace game
