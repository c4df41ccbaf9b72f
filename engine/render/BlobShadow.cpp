/*
 * Checks the shadow's settings and keeps it registered with the engine's render system, if there
 * is one, from enabling to disabling.
 */
#include "engine/render/BlobShadow.h"

#include "engine/render/RenderSystem.h"
#include "engine/scene/Engine.h"

namespace engine {

void BlobShadow::CheckFields(FieldCheck& check) {
  // Negated so that NaN fails too.
  if (!(_radius > 0.0f)) check.Fail("_radius", "must be above 0");
  if (!(_opacity >= 0.0f && _opacity <= 1.0f)) check.Fail("_opacity", "must lie between 0 and 1");
}

void BlobShadow::OnEnabled() {
  system_ = GetEngine().GetSystem<RenderSystem>();
  if (system_ != nullptr) system_->Add(*this);
}

void BlobShadow::OnDisabled() {
  if (system_ != nullptr) system_->Remove(*this);
  system_ = nullptr;
}

}  // namespace engine
