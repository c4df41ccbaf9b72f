#include "game/enemies/BodyFlash.h"

#include <algorithm>

#include "engine/render/Material.h"
#include "engine/scene/Object.h"

namespace game {

void BodyFlash::Collect(engine::Object& root, const engine::MeshRenderer* except) {
  std::vector<engine::MeshRenderer*> found;
  root.GetComponentsInChildren(found, true);
  renderers_.clear();
  for (engine::MeshRenderer* renderer : found)
    if (renderer != except) renderers_.push_back(engine::HandleTo(renderer));
}

void BodyFlash::Start(engine::Color color, float duration) {
  color_ = color;
  duration_ = std::max(duration, 0.0f);
  elapsed_ = 0.0f;
  running_ = true;
  Write(1.0f);
}

// Quick to fade at first, so the flash reads as a flash and not as a change of colour.
void BodyFlash::Advance(float dt) {
  if (!running_) return;
  elapsed_ += std::max(dt, 0.0f);
  const float progress = duration_ > 0.0f ? std::min(elapsed_ / duration_, 1.0f) : 1.0f;
  // A float sum of frame times falls a hair short of the time they make.
  running_ = elapsed_ < duration_ - 1e-5f;
  const float left = running_ ? 1.0f - progress : 0.0f;
  Write(left * left);
}

void BodyFlash::Write(float fade) {
  strength_ = color_.a * fade;
  const engine::Color flash{color_.r, color_.g, color_.b, strength_};
  for (const auto& handle : renderers_) {
    engine::MeshRenderer* renderer = handle.Get();
    if (!renderer) continue;
    for (int i = 0; i < renderer->MaterialCount(); ++i)
      if (engine::Material* material = renderer->GetMaterial(i))
        material->SetColor(engine::Material::kFlashColor, flash);
  }
}

}  // namespace game
