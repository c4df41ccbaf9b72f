#pragma once

#include "engine/anim/Animator.h"
#include "engine/core/Handle.h"
#include "engine/scene/Component.h"

namespace game {

class DoorDistance;
class UIIconPointer;

// The lever of a remote door, on the door's object or below it. The switch is no IInteractable
// itself: a touch on it reaches the door above, and when the door opens the lever is pulled
// and its pointer goes, once.
class Switcher : public engine::Component {
 public:
  void CheckFields(engine::FieldCheck& check) override;
  void OnCreated() override;
  void OnEnabled() override;

 private:
  void TriggerSwitcher();

  engine::Handle<DoorDistance> _doorDistance;
  engine::Handle<engine::Animator> _switcherAnimator;
  engine::Handle<UIIconPointer> _uiIconPointer;
  // Armed until the door first opens.
  bool _isUsed = false;
};

}  // namespace game
