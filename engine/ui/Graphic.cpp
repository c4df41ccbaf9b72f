#include "engine/ui/Graphic.h"

#include "engine/scene/DumpWriter.h"
#include "engine/ui/Button.h"

namespace engine {

void Graphic::SetTintSource(Button* button) { tintSource_ = HandleTo(button); }

Color Graphic::TintedColor() const {
  if (const Button* b = tintSource_.Get()) {
    const Color t = b->StateColor();
    return {color_.r * t.r, color_.g * t.g, color_.b * t.b, color_.a * t.a};
  }
  return color_;
}

void Graphic::DumpState(DumpWriter& out) const { out.Rgba("color", color_); }

void UIPlacement::FindFlatForm() {
  const Mat4& m = *toScreen;
  // Columns of a matrix that leaves w alone; then its x and y rows are all that matter.
  flat = m[0][3] == 0.0f && m[1][3] == 0.0f && m[2][3] == 0.0f && m[3][3] == 1.0f;
  if (!flat) return;
  ax = {m[0][0], m[0][1]};
  ay = {m[1][0], m[1][1]};
  at = {m[3][0], m[3][1]};
}

}  // namespace engine
