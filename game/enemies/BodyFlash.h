#pragma once

#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Handle.h"
#include "engine/render/MeshRenderer.h"

namespace engine {
class Object;
}

namespace game {

// A flash over a body: every renderer below its root turns toward a colour through its own
// materials' _FlashColor, at full strength at once and fading out over the flash's time. A
// guard flashes as it spots the hero and as it is killed. Found once, moved on every frame,
// it allocates nothing while it runs.
class BodyFlash {
 public:
  // The renderers below root, itself included, but for `except` (a cone that keeps its colour).
  void Collect(engine::Object& root, const engine::MeshRenderer* except);
  // Flashes color (its alpha the flash's strength) and fades it out over duration seconds; a
  // flash under way gives way to the new one.
  void Start(engine::Color color, float duration);
  // Moves the flash on by dt seconds of game time.
  void Advance(float dt);
  bool Running() const { return running_; }
  // The strength the flash shows now, 0 to 1 (the colour's alpha times the fade).
  float Strength() const { return strength_; }

 private:
  void Write(float fade);

  std::vector<engine::Handle<engine::MeshRenderer>> renderers_;
  engine::Color color_ = engine::Color::Clear();
  float duration_ = 0.0f;
  float elapsed_ = 0.0f;
  float strength_ = 0.0f;
  bool running_ = false;
};

}  // namespace game
