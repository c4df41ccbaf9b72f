/*
 * Pulls the lever when its door reports that it opens: OnCreated finds the door, animator and
 * pointer, OnEnabled subscribes to the door's event, and TriggerSwitcher answers it. _isUsed is
 * not reset on enabling, so a used lever does not subscribe again.
 */
#include "game/level/Switcher.h"

#include "game/level/DoorDistance.h"
#include "game/player/Animations.h"
#include "game/ui/UIIconPointer.h"

namespace game {

void Switcher::CheckFields(engine::FieldCheck& check) {
  if (!GetComponentInParent<DoorDistance>(true))
    check.Fail("_doorDistance", "no DoorDistance on this object or above it: a switch sits under the remote door it opens");
}

void Switcher::OnCreated() {
  _doorDistance = engine::HandleTo(GetComponentInParent<DoorDistance>(true));
  _switcherAnimator = engine::HandleTo(GetComponentInChildren<engine::Animator>(true));
  _uiIconPointer = engine::HandleTo(GetComponent<UIIconPointer>());
}

void Switcher::OnEnabled() {
  if (DoorDistance* door = _doorDistance.Get(); door && !_isUsed)
    WhileEnabled(door->OnDoorOpeningTriggers.Subscribe(this, &Switcher::TriggerSwitcher));
}

void Switcher::TriggerSwitcher() {
  // The switch acts once, however often its door's event comes.
  if (_isUsed) return;
  // Set before the handles are looked at, so the lever counts as used even without a pointer or an
  // animator.
  _isUsed = true;
  if (UIIconPointer* pointer = _uiIconPointer.Get()) pointer->DisableIcon();
  if (engine::Animator* animator = _switcherAnimator.Get()) animator->SetTrigger(Animations::Open);
}

}  // namespace game
