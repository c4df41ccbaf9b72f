#pragma once

namespace game {

// Whatever the hero can touch in a level: when the hero's trigger volume meets one of the
// object's colliders, the hero's PlayerInteractions calls Interact.
class IInteractable {
 public:
  virtual void Interact() = 0;

 protected:
  IInteractable() = default;
  IInteractable(const IInteractable&) = default;
  IInteractable& operator=(const IInteractable&) = default;
  virtual ~IInteractable() = default;
};

}  // namespace game
