#pragma once

#include "engine/core/Color.h"
#include "engine/core/Handle.h"
#include "engine/scene/Component.h"
#include "engine/ui/Rect.h"
#include "engine/ui/UIDrawList.h"

namespace engine {

class Button;

// Where and how a graphic draws this frame.
struct UIPlacement {
  const Mat4* toScreen = nullptr;  // own units to screen pixels (see UIRect::ToScreen)
  Rect rect;                       // the element's rectangle in own units
  Color tint;                      // multiplies the graphic's colour: groups' alpha, a button's look
  float pixelsPerUnit = 1.0f;      // screen pixels per own unit, about
  // Whether toScreen keeps the plane flat (no perspective): then x' = x * ax + y * ay + at.
  bool flat = false;
  Vec2 ax{1.0f, 0.0f};
  Vec2 ay{0.0f, 1.0f};
  Vec2 at{0.0f};

  // Fills in the flat form from toScreen when it has one.
  void FindFlatForm();
};

// Something a UI element draws on its rectangle (an image, a text label), and what the pointer
// hits: a graphic that is a raycast target catches touches for the controls on its object or
// above it, whatever its colour's alpha; only a hidden group lets them through.
class Graphic : public Component {
 public:
  Color GetColor() const { return color_; }
  void SetColor(Color color) { color_ = color; }
  bool RaycastTarget() const { return raycastTarget_; }
  void SetRaycastTarget(bool target) { raycastTarget_ = target; }

  // The button whose look tints this graphic, if any (set by the button).
  void SetTintSource(Button* button);
  Color TintedColor() const;

  // Adds this graphic's triangles to the list.
  virtual void Populate(UIDrawList& list, const UIPlacement& placement) = 0;

  // "color": the graphic's own colour, before any button's tint.
  void DumpState(DumpWriter& out) const override;

 protected:
  template <class T>
  static void DescribeGraphic(Fields<T>& f) {
    f.template Field<Color>("_color", &Graphic::color_);
    f.template Field<bool>("_raycastTarget", &Graphic::raycastTarget_);
  }

  // Own units to screen pixels.
  static Vec2 ToScreen(const UIPlacement& p, Vec2 local) {
    if (p.flat) return p.ax * local.x + p.ay * local.y + p.at;
    const Vec4 v = *p.toScreen * Vec4(local, 0.0f, 1.0f);
    return v.w > 1e-6f ? Vec2(v) / v.w : Vec2(v);
  }

  Color color_ = Color::White();
  bool raycastTarget_ = true;

 private:
  Handle<Button> tintSource_;
};

}  // namespace engine
