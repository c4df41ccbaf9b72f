#include "engine/ui/Graphic.h"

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

Vec2 Graphic::ToScreen(const UIPlacement& p, Vec2 local) {
  const Vec4 v = *p.toScreen * Vec4(local, 0.0f, 1.0f);
  return v.w > 1e-6f ? Vec2(v) / v.w : Vec2(v);
}

}  // namespace engine
