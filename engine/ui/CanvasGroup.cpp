/*
 * Holds a branch's opacity and input flags, and keeps the alpha within 0 to 1 when it is set from
 * code.
 */
#include "engine/ui/CanvasGroup.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/DumpWriter.h"

namespace engine {

void CanvasGroup::Describe(Fields<CanvasGroup>& f) {
  f.Field("_alpha", &CanvasGroup::alpha_);
  f.Field("_interactable", &CanvasGroup::interactable_);
  f.Field("_blocksRaycasts", &CanvasGroup::blocksRaycasts_);
  f.Field("_ignoreParentGroups", &CanvasGroup::ignoreParentGroups_);
}

// NaN and infinities become 0, which hides the group; clamp alone would let NaN through.
void CanvasGroup::SetAlpha(float alpha) { alpha_ = std::isfinite(alpha) ? std::clamp(alpha, 0.0f, 1.0f) : 0.0f; }

void CanvasGroup::DumpState(DumpWriter& out) const {
  out.Float("alpha", alpha_).Bool("interactable", interactable_);
}

void CanvasGroup::CheckFields(FieldCheck& check) {
  // The negated form refuses NaN too.
  if (!(alpha_ >= 0.0f && alpha_ <= 1.0f)) check.Fail("_alpha", "must be between 0 and 1");
}

}  // namespace engine
