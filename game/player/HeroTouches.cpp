#include "game/player/HeroTouches.h"

#include <algorithm>

namespace game {

bool HeroTouches::Enter(engine::Collider& other) {
  // A collider that went away without its exit reaching us leaves a stale entry; drop those.
  std::erase_if(touching_, [](const Touch& t) { return !t.collider; });
  for (Touch& t : touching_)
    if (t.collider == &other) return ++t.count == 1;
  touching_.push_back({engine::HandleTo(&other), 1});
  return true;
}

bool HeroTouches::Exit(engine::Collider& other) {
  const auto it = std::find_if(touching_.begin(), touching_.end(), [&](const Touch& t) { return t.collider == &other; });
  // An exit whose enter was never counted still counts as leaving.
  if (it == touching_.end()) return true;
  const bool last = --it->count <= 0;
  if (last) touching_.erase(it);
  return last;
}

}  // namespace game
