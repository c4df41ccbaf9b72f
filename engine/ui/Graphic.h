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

 protected:
  template <class T>
  static void DescribeGraphic(Fields<T>& f) {
    f.template Field<Color>("_color", &Graphic::color_);
    f.template Field<bool>("_raycastTarget", &Graphic::raycastTarget_);
  }

  // Own units to screen pixels.
  static Vec2 ToScreen(const UIPlacement& p, Vec2 local);

  Color color_ = Color::White();
  bool raycastTarget_ = true;

 private:
  Handle<Button> tintSource_;
};

}  // namespace engine
