#pragma once

#include <array>
#include <optional>

#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/ui/Rect.h"

namespace engine {

class Canvas;
class CanvasGroup;
class Graphic;

// Where a UI element sits in its parent's rectangle. The anchors are fractions of the parent's
// rectangle (0, 0 its bottom-left corner, 1, 1 its top-right); the element's pivot lies at the
// anchoredPosition from the point between the anchors chosen by the pivot; its size is the
// span between the anchors plus sizeDelta. The element's Transform carries the result: the
// layout writes its local x and y, while its rotation (in the screen plane, about z), its
// scale and its z stay the Transform's own. Code may move the Transform directly (position in
// screen pixels on a screen-space canvas): the element then keeps that placement and its
// anchored position follows, until something changes the anchored position again.
class UIRect : public Component {
 public:
  static void Describe(Fields<UIRect>& f) { DescribeRect(f); }

  Vec2 AnchorMin() const { return anchorMin_; }
  Vec2 AnchorMax() const { return anchorMax_; }
  Vec2 Pivot() const { return pivot_; }
  Vec2 AnchoredPosition() const;
  Vec2 SizeDelta() const { return sizeDelta_; }
  void SetAnchors(Vec2 min, Vec2 max);
  void SetPivot(Vec2 pivot);
  void SetAnchoredPosition(Vec2 position);
  void SetSizeDelta(Vec2 sizeDelta);
  // Sets sizeDelta so that the element measures size under its parent as it is now.
  void SetSize(Vec2 size);

  // The rectangle in the element's own units with the pivot at the origin.
  const Rect& LocalRect() const { return rect_; }
  Vec2 Size() const { return rect_.Size(); }

  // As of the latest layout: the corners in screen pixels (bottom-left, top-left, top-right,
  // bottom-right of the rectangle), and whether they could be placed (a world-space element
  // behind the camera cannot).
  const std::array<Vec2, 4>& ScreenCorners() const { return corners_; }
  bool OnScreen() const { return onScreen_; }
  Vec2 ScreenCenter() const;
  bool ContainsScreenPoint(Vec2 point) const;
  // Own units to screen pixels: x and y of ToScreen() * (x, y, 0, 1), divided by its w.
  const Mat4& ToScreen() const { return toScreen_; }
  // A screen point in the element's own units; empty when the element is seen edge-on.
  std::optional<Vec2> ScreenToLocal(Vec2 screen) const;
  // The canvas the element was laid out under; nullptr before its first layout.
  Canvas* GetCanvas() const { return canvas_.Get(); }

  void OnEnabled() override;
  void CheckFields(FieldCheck& check) override;

  // Steps of the layout, run by the UI system from each canvas down.
  void LayoutUnder(const UIRect* parent);
  void PlaceOnScreen(const Mat4& projection, Canvas& canvas);
  // As of the latest layout: whether the element's groups let its controls be used, and
  // whether a touch could reach it (on a screen-space canvas, on screen, no hidden group).
  bool GroupsInteractable() const { return groupsInteractable_; }
  bool Reachable() const { return reachable_; }
  void SetGroupState(bool interactable, bool reachable) {
    groupsInteractable_ = interactable;
    reachable_ = reachable;
  }
  // The graphic and the group on the element's own object, if any.
  Graphic* OwnGraphic();
  CanvasGroup* OwnGroup();

 protected:
  template <class T>
  static void DescribeRect(Fields<T>& f) {
    f.template Field<Vec2>("_anchorMin", &UIRect::anchorMin_);
    f.template Field<Vec2>("_anchorMax", &UIRect::anchorMax_);
    f.template Field<Vec2>("_pivot", &UIRect::pivot_);
    f.template Field<Vec2>("_anchoredPosition", &UIRect::anchoredPosition_);
    f.template Field<Vec2>("_sizeDelta", &UIRect::sizeDelta_);
  }

  // Takes over a placement that code gave the Transform since the layout last wrote it.
  void Adopt();
  // Works out the rectangle and writes the Transform's local x and y.
  virtual void Place();
  Vec2 AnchorReference() const;

  Vec2 anchorMin_{0.5f};
  Vec2 anchorMax_{0.5f};
  Vec2 pivot_{0.5f};
  Vec2 anchoredPosition_{0.0f};
  Vec2 sizeDelta_{100.0f};
  Rect rect_;
  Rect parentRect_;

 private:
  void FindSiblings();

  // Where the content file put the Transform, to tell a move by code before the first layout.
  bool loaded_ = false;
  Vec3 loadedAt_{0.0f};
  const Transform* loadedParent_ = nullptr;  // compared only, never followed
  bool placed_ = false;
  Vec2 placedAt_{0.0f};
  const Transform* placedParent_ = nullptr;  // compared only, never followed
  std::array<Vec2, 4> corners_{};
  bool onScreen_ = false;
  Mat4 toScreen_{1.0f};
  Handle<Canvas> canvas_;
  bool groupsInteractable_ = true;
  bool reachable_ = false;
  std::size_t siblingsSeen_ = 0;
  Handle<Graphic> graphic_;
  Handle<CanvasGroup> group_;
  bool hadGraphic_ = false;
  bool hadGroup_ = false;
};

}  // namespace engine
