#pragma once

#include <memory>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Event.h"
#include "engine/core/Handle.h"
#include "engine/scene/Component.h"
#include "game/level/IInteractable.h"

namespace game {

class SoundManager;

// A door opened from a distance by its switch. The component sits on the switch, above the
// lever the hero touches, and names the door it opens by that door's animator; the door's own
// leaf is touched in vain. It opens once and never closes.
class DoorDistance : public engine::Component, public IInteractable {
 public:
  static void Describe(engine::Fields<DoorDistance>& f) {
    f.Field("_animator", &DoorDistance::_animator).Field("_unlockDoorSound", &DoorDistance::_unlockDoorSound);
  }

  void Construct(SoundManager& soundManager) { _soundManager = &soundManager; }
  // Opens the door the first time; an open door does nothing more.
  void Interact() override;

  bool IsOpen() const { return _isOpen; }

  // Raised once, as the door opens: its switches answer.
  engine::Event<> OnDoorOpeningTriggers;

  void CheckFields(engine::FieldCheck& check) override;
  // "open": whether the door has opened.
  void DumpState(engine::DumpWriter& out) const override;

 private:
  engine::Handle<engine::Animator> _animator;
  SoundManager* _soundManager = nullptr;
  std::shared_ptr<engine::AudioClip> _unlockDoorSound;
  bool _isOpen = false;
};

}  // namespace game
