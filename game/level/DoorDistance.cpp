/*
 * The first touch plays the sound, sets the Open trigger on the door's animator, raises the event
 * and then latches a flag that turns later touches away.
 */
#include "game/level/DoorDistance.h"

#include "engine/scene/DumpWriter.h"
#include "engine/scene/Engine.h"
#include "game/player/Animations.h"
#include "game/services/SoundManager.h"

namespace game {

void DoorDistance::Interact() {
  if (_isOpen) return;
  if (_soundManager) _soundManager->PlaySound(_unlockDoorSound);
  if (engine::Animator* animator = _animator.Get()) animator->SetTrigger(Animations::Open);
  if (OnDoorOpeningTriggers.Count() > 0) OnDoorOpeningTriggers.Raise();
  // Set after the event, so a listener that asks IsOpen while it is being raised still gets false.
  _isOpen = true;
  engine::Trace& trace = GetEngine().GetTrace();
  if (trace.On()) trace.Write("remote", {{"object", GetObject().Name()}, {"what", "open"}});
}

void DoorDistance::CheckFields(engine::FieldCheck& check) {
  // The Switch template leaves the door to the level that places it.
  if (!_animator && check.InScene()) check.Fail("_animator", "names no animator of the door this switch opens");
}

void DoorDistance::DumpState(engine::DumpWriter& out) const { out.Bool("open", _isOpen); }

}  // namespace game
