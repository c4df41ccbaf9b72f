/*
 * Lays out the UI, finds what lies under a screen point and builds the frame's draw list. Layout
 * ranks the enabled canvases and walks each tree into elements_, a flat back-to-front list that
 * hit tests read from the end and BuildDrawList from the start. BeginFrame lays out and then
 * passes input to the current event system, while Render makes sure the list for the current frame
 * is built.
 */
#include "engine/ui/UISystem.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/scene/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"

namespace engine {

UISystem::UISystem(Engine& engine) : engine_(engine) {}

Vec2 UISystem::ScreenSize() const { return engine_.GetInput().WindowSize(); }

void UISystem::Layout() {
  if (cameraSource_) camera_ = cameraSource_();
  SortCanvases();
  elements_.clear();
  const Vec2 screen = ScreenSize();
  for (Canvas* canvas : order_) {
    canvas->LayoutRoot(screen, Camera());
    if (!canvas->HasProjection()) continue;
    Walk(canvas->GetObject(), *canvas, nullptr, {}, true);
  }
}

// Tests against the latest layout without renewing it. Walk sets catchesTouches, which rules out
// world-space canvases, hidden groups and groups that let touches through.
Graphic* UISystem::Raycast(Vec2 screen) const {
  for (auto it = elements_.rbegin(); it != elements_.rend(); ++it)
    if (it->catchesTouches && it->rect->ContainsScreenPoint(screen)) return it->graphic;
  return nullptr;
}

// Unlike Raycast, takes world-space elements and graphics that are no touch target, but also
// counts the graphic's own alpha, multiplied by that of its groups.
Graphic* UISystem::TopmostDrawnAt(Vec2 screen) const {
  for (auto it = elements_.rbegin(); it != elements_.rend(); ++it) {
    const bool seen = it->alpha * it->graphic->GetColor().a > CanvasGroup::kHiddenAlpha && it->rect->OnScreen();
    if (seen && it->rect->ContainsScreenPoint(screen)) return it->graphic;
  }
  return nullptr;
}

bool UISystem::IsPointerOverUI(Vec2 screen) {
  Layout();
  return Raycast(screen) != nullptr;
}

// Searches canvases from back to front and returns the first match by name or path. World-space
// buttons are not found, since Walk marks them unreachable.
Button* UISystem::FindButton(std::string_view name) {
  Layout();
  for (Canvas* canvas : order_) {
    buttons_.clear();
    canvas->GetObject().GetComponentsInChildren<Button>(buttons_);
    for (Button* b : buttons_) {
      const Object& o = b->GetObject();
      if (!b->IsEnabled() || (o.Name() != name && o.Path() != name)) continue;
      // A button that a tap could not reach (under a hidden group, say) is not showing.
      const UIRect* rect = o.GetComponent<UIRect>();
      if (rect && rect->Reachable()) return b;
    }
  }
  return nullptr;
}

EventSystem* UISystem::CurrentEventSystem() const {
  for (const auto& e : eventSystems_)
    if (EventSystem* s = e.Get(); s && s->IsEnabled()) return s;
  return nullptr;
}

const UIDrawList& UISystem::FrameDrawList() {
  // Later calls in the same frame get the same list, so changes made after the first call wait for
  // the next frame.
  if (builtFrame_ != engine_.GetTime().Frame()) BuildDrawList();
  return drawList_;
}

void UISystem::BuildDrawList() {
  builtFrame_ = engine_.GetTime().Frame();
  Layout();
  drawList_.Clear();
  for (const Element& e : elements_) {
    if (e.alpha <= CanvasGroup::kHiddenAlpha || !e.rect->OnScreen()) continue;
    const auto& c = e.rect->ScreenCorners();
    const Rect& rect = e.rect->LocalRect();
    const float width = rect.Size().x;
    const Canvas* canvas = e.rect->GetCanvas();
    // Screen pixels per own unit, measured along the bottom edge: 200 units drawn across 300
    // pixels give 1.5. A width near zero cannot be divided by, so the canvas's scale stands in.
    const float perUnit = width > 1e-6f ? glm::length(c[3] - c[0]) / width : (canvas ? canvas->ScaleFactor() : 1.0f);
    UIPlacement placement{&e.rect->ToScreen(), rect, {1.0f, 1.0f, 1.0f, e.alpha}, perUnit};
    placement.FindFlatForm();
    e.graphic->Populate(drawList_, placement);
  }
}

void UISystem::BeginFrame() {
  Layout();
  if (EventSystem* events = CurrentEventSystem()) events->Process(engine_.GetInput(), *this);
}

void UISystem::Render() { FrameDrawList(); }

void UISystem::AddCanvas(Canvas& canvas) {
  for (const auto& c : canvases_)
    if (c.Get() == &canvas) return;
  canvases_.push_back(HandleTo(&canvas));
}

void UISystem::RemoveCanvas(Canvas& canvas) {
  std::erase_if(canvases_, [&](const Handle<Canvas>& c) { return !c || c.Get() == &canvas; });
  // order_ holds plain pointers and is otherwise renewed only by SortCanvases, so the canvas must
  // leave it here.
  std::erase(order_, &canvas);
}

void UISystem::AddEventSystem(EventSystem& system) {
  for (const auto& e : eventSystems_)
    if (e.Get() == &system) return;
  eventSystems_.push_back(HandleTo(&system));
}

void UISystem::RemoveEventSystem(EventSystem& system) {
  std::erase_if(eventSystems_, [&](const Handle<EventSystem>& e) { return !e || e.Get() == &system; });
}

// Kept as a plain pointer, so a shortcut must be removed before it is destroyed.
void UISystem::AddPadShortcut(PadShortcut& shortcut) {
  if (std::find(padShortcuts_.begin(), padShortcuts_.end(), &shortcut) == padShortcuts_.end())
    padShortcuts_.push_back(&shortcut);
}

void UISystem::RemovePadShortcut(PadShortcut& shortcut) { std::erase(padShortcuts_, &shortcut); }

void UISystem::SortCanvases() {
  ranked_.clear();
  for (std::size_t i = 0; i < canvases_.size(); ++i)
    if (Canvas* canvas = canvases_[i].Get(); canvas && canvas->IsEnabled()) ranked_.push_back({canvas, i});
  // World-space panels first, far to near; then screen-space canvases in rising sort order;
  // ties in the order the canvases came. A level may hold hundreds (a mark and a pointer on
  // every guard), so the sort is std::sort with the arrival breaking ties: as stable as a stable
  // sort, without its scratch memory.
  auto depth = [](const Canvas* c) { return std::isnan(c->Depth()) ? -std::numeric_limits<float>::infinity() : c->Depth(); };
  // depth turns NaN into minus infinity because NaN would break the strict ordering std::sort
  // requires: world depths 2, NaN and 10 come out as 10, 2, NaN.
  std::sort(ranked_.begin(), ranked_.end(), [&](const RankedCanvas& a, const RankedCanvas& b) {
    const bool aWorld = a.canvas->Mode() == CanvasMode::WorldSpace;
    const bool bWorld = b.canvas->Mode() == CanvasMode::WorldSpace;
    if (aWorld != bWorld) return aWorld;
    if (aWorld && depth(a.canvas) != depth(b.canvas)) return depth(a.canvas) > depth(b.canvas);
    if (!aWorld && a.canvas->SortOrder() != b.canvas->SortOrder()) return a.canvas->SortOrder() < b.canvas->SortOrder();
    return a.arrival < b.arrival;
  });
  order_.clear();
  for (const RankedCanvas& r : ranked_) order_.push_back(r.canvas);
}

// state is passed by value, so what a group changes reaches its descendants but not its siblings.
// LayoutRoot has already laid out the root; for other elements LayoutUnder must come before
// PlaceOnScreen and before the children, which read the new rectangle.
void UISystem::Walk(Object& object, Canvas& canvas, const UIRect* parent, GroupState state, bool root) {
  UIRect* rect = root ? &canvas : object.GetComponent<UIRect>();
  if (!root && rect) {
    // A canvas further down is the root of its own tree.
    if (dynamic_cast<Canvas*>(rect)) return;
    rect->LayoutUnder(parent);
  }
  if (rect) {
    if (const CanvasGroup* group = rect->OwnGroup(); group && group->IsEnabled()) {
      // Starts again from the state the root began with. Without this, a group of alpha 0.5 under
      // an inherited 0.5 ends at 0.25.
      if (group->IgnoreParentGroups()) state = {};
      state.alpha *= group->Alpha();
      state.interactable &= group->Interactable();
      state.blocks &= group->BlocksRaycasts();
    }
    rect->PlaceOnScreen(canvas.Projection(), canvas);
    const bool reachable = canvas.Mode() == CanvasMode::ScreenSpace && state.blocks &&
                           state.alpha > CanvasGroup::kHiddenAlpha && rect->OnScreen();
    rect->SetGroupState(state.interactable, reachable);
    // Added before the children are walked, so they draw over it and are hit first.
    if (Graphic* graphic = rect->OwnGraphic(); graphic && graphic->IsEnabled())
      elements_.push_back({rect, graphic, state.alpha, reachable && graphic->RaycastTarget()});
  }
  const auto& children = object.GetTransform().Children();
  for (std::size_t i = 0; i < children.size(); ++i) {
    Object& child = children[i]->GetObject();
    // An object without a UIRect passes on nullptr, so elements right below it are laid out
    // against a default Rect.
    if (child.ActiveInHierarchy()) Walk(child, canvas, rect, state, false);
  }
}

}  // namespace engine
