#include "game/enemies/EnemyChecks.h"

#include <cmath>
#include <string>

#include "engine/scene/Object.h"
#include "game/enemies/FieldOfView.h"
#include "game/level/LevelCheck.h"

namespace game {

void CheckVisionCones(LevelCheck& check) {
  const std::vector<FieldOfView*> cones = check.All<FieldOfView>();
  check.Checked(cones.size(), "vision cone", "vision cones");
  const engine::Object* hero = check.Hero();
  if (!hero) return;
  for (const FieldOfView* cone : cones) {
    if (!cone->Sees(*hero)) continue;
    const engine::Vec3 toHero = hero->GetTransform().Position() - cone->GetTransform().Position();
    const long metres = std::lround(std::hypot(toHero.x, toHero.z));
    check.Fault(*hero, "position",
                "starts inside the vision cone of " + LevelCheck::PathOf(cone->GetObject()) + ", " +
                    std::to_string(metres) + " m from it: it sees the hero on the first frame");
  }
}

}  // namespace game
