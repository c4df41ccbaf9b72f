/*
 * Turns a frame's touches, scripted clicks and pad buttons into calls on UI components, in that
 * order. A touch that begins on a target is stored in presses_ and stays with that target until it
 * ends, wherever it moves. Each press leaves the list through Release, which tells the target
 * whether the touch ended over it. Scripted clicks and pad shortcuts bypass the presses and click
 * the button directly.
 */
#include "engine/ui/EventSystem.h"

#include "engine/input/Input.h"
#include "engine/scene/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PadShortcut.h"
#include "engine/ui/UIRect.h"
#include "engine/ui/UISystem.h"

namespace engine {

void EventSystem::Process(Input& input, UISystem& ui) {
  for (const Touch& touch : input.Touches()) {
    const PointerEvent event{touch.id, input.ToScreen(touch.position)};
    // Remembered so that presses released when this component is disabled have a position to
    // report.
    pointer_ = event.position;
    switch (touch.phase) {
      case TouchPhase::Began:
        Began(ui, event);
        break;
      case TouchPhase::Moved:
        for (std::size_t i = 0; i < presses_.size(); ++i) {
          if (presses_[i].touchId != touch.id) continue;
          // The owner handle guards the plain target pointer, which points into the same component
          // and must not be used once that is gone.
          if (presses_[i].owner && presses_[i].owner->IsEnabled()) presses_[i].target->OnPointerDrag(event);
          break;
        }
        break;
      case TouchPhase::Stationary:
        break;
      case TouchPhase::Ended:
        Ended(ui, event);
        break;
    }
  }
  RunScriptedClicks(input, ui);
  RunPadShortcuts(input, ui);
}

bool EventSystem::IsPointerOverUI(Vec2 screen) const {
  UISystem* ui = GetEngine().GetSystem<UISystem>();
  return ui && ui->IsPointerOverUI(screen);
}

void EventSystem::OnEnabled() {
  if (UISystem* ui = GetEngine().GetSystem<UISystem>()) ui->AddEventSystem(*this);
}

void EventSystem::OnDisabled() {
  // Leaves the UI system first, then lets go of every open press, so no target is left waiting for
  // a pointer up.
  if (UISystem* ui = GetEngine().GetSystem<UISystem>()) ui->RemoveEventSystem(*this);
  while (!presses_.empty()) Release(presses_.size() - 1, {presses_.back().touchId, pointer_.value_or(Vec2(0.0f))}, false);
}

EventSystem::Target EventSystem::FindTarget(UISystem& ui, Vec2 screen) {
  Graphic* hit = ui.Raycast(screen);
  if (!hit) return {};
  // From the graphic's object up to its canvas: the first enabled component that takes touches.
  const Canvas* canvas = nullptr;
  // The climb ends at the object holding the canvas, after its own components have been tried. A
  // graphic with no target of its own thus passes the touch to a parent, such as a label inside a
  // button.
  for (Object* o = &hit->GetObject(); o != nullptr;) {
    for (const auto& c : o->Components()) {
      if (!c->IsEnabled()) continue;
      if (auto* target = dynamic_cast<PointerTarget*>(c.get())) return {HandleTo(c.get()), target};
      if (!canvas) canvas = dynamic_cast<const Canvas*>(c.get());
    }
    if (canvas) break;
    const Transform* parent = o->GetTransform().Parent();
    o = parent ? &parent->GetObject() : nullptr;
  }
  return {};
}

void EventSystem::Began(UISystem& ui, const PointerEvent& event) {
  // A touch id that begins again while its old press is open ends that press first, so an id has
  // at most one press. The i-- makes up for the erased entry; at index 0 it wraps round and the
  // loop's ++i brings it back to 0.
  for (std::size_t i = 0; i < presses_.size(); ++i)
    if (presses_[i].touchId == event.touchId) Release(i--, event, false);
  Target t = FindTarget(ui, event.position);
  if (!t.target) return;
  // Recorded before the handler runs, so a handler that disables this component still has its
  // press released.
  presses_.push_back({event.touchId, t.owner, t.target});
  t.target->OnPointerDown(event);
}

void EventSystem::Ended(UISystem& ui, const PointerEvent& event) {
  std::size_t index = presses_.size();
  for (std::size_t i = 0; i < presses_.size(); ++i)
    if (presses_[i].touchId == event.touchId) index = i;
  if (index == presses_.size()) {
    // Down and up between two frames: the touch never showed as begun, so it is a whole tap.
    Began(ui, event);
    for (std::size_t i = 0; i < presses_.size(); ++i)
      if (presses_[i].touchId == event.touchId) index = i;
    // Still no press: the tap hit nothing that takes touches.
    if (index == presses_.size()) return;
  }
  const Target over = FindTarget(ui, event.position);
  // The owner is tested first because finding nothing must not count as being over the target.
  Release(index, event, over.owner && over.owner == presses_[index].owner);
}

void EventSystem::Release(std::size_t pressIndex, const PointerEvent& event, bool overTarget) {
  // Copied and erased before the handler is called, since the handler may itself change presses_.
  const Press press = presses_[pressIndex];
  presses_.erase(presses_.begin() + static_cast<std::ptrdiff_t>(pressIndex));
  if (press.owner) press.target->OnPointerUp(event, overTarget);
}

void EventSystem::RunScriptedClicks(Input& input, UISystem& ui) {
  auto& clicks = input.PendingClicks();
  for (const std::string& name : clicks) {
    Button* button = ui.FindButton(name);
    const bool clicked = button && button->Click();
    Trace& trace = GetEngine().GetTrace();
    // A button that was found but is not usable is traced as not clicked, without a warning; the
    // warning is for names that match no button.
    if (trace.On()) trace.Write("click", {{"object", name}, {"clicked", clicked}});
    if (!button) GetEngine().GetLog().Warning("click \"" + name + "\": no button of that name is showing");
  }
  // Names are dropped whether or not they clicked, so a script's click is tried in one frame only.
  clicks.clear();
}

void EventSystem::RunPadShortcuts(const Input& input, UISystem& ui) {
  if (ui.PadShortcuts().empty()) return;
  for (std::size_t b = 0; b < static_cast<std::size_t>(PadButton::Count); ++b) {
    const auto button = static_cast<PadButton>(b);
    if (!input.GetPadButtonDown(button)) continue;
    if (Button* target = ReachableShortcut(ui, button)) target->Click();
  }
}

Button* EventSystem::ReachableShortcut(UISystem& ui, PadButton button) {
  const auto& shortcuts = ui.PadShortcuts();
  // Searched from the back, so of several usable shortcuts on one pad button the last in the list
  // wins.
  for (auto it = shortcuts.rbegin(); it != shortcuts.rend(); ++it) {
    if ((*it)->GetPadButton() != button) continue;
    Button* target = (*it)->Target();
    const UIRect* rect = target ? target->GetComponent<UIRect>() : nullptr;
    if (!target || !target->IsEnabled() || !rect || !rect->Reachable()) continue;
    // The centre is tested as a touch would be: a button covered there by something else that
    // catches touches is passed over, and the search goes on to earlier shortcuts.
    if (FindTarget(ui, rect->ScreenCenter()).owner.Get() == target) return target;
  }
  return nullptr;
}

}  // namespace engine
