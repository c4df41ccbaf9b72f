#pragma once

#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/render/Camera.h"
#include "engine/scene/Component.h"
#include "engine/ui/UIRect.h"
#include "game/player/PlayerMovement.h"

namespace game {

// An arrow on the screen's edge toward a target that the camera does not see: a guard to kill,
// a prisoner to free, a switch to pull. It sits on the target; its arrow lives on the screen UI,
// kept inside the rectangle of the arrow's parent node.
class UIIconPointer : public engine::Component {
 public:
  static void Describe(engine::Fields<UIIconPointer>& f) {
    f.Field("_pointerIconTransform", &UIIconPointer::_pointerIconTransform)
        .Field("_iconItself", &UIIconPointer::_iconItself);
  }

  void Construct(PlayerMovement& playerMovement) { _playerMovement = engine::HandleTo(&playerMovement); }

  void EnableIcon();
  void DisableIcon();
  // Between DisableIcon and EnableIcon: the arrow is hidden and not placed.
  bool IsDisabled() const { return _isDisabled; }

  void CheckFields(engine::FieldCheck& check) override;
  void OnCreated() override;
  void OnLateUpdate() override;

 private:
  // Rotations in the screen plane, counter-clockwise positive, by the view edge the line from
  // the hero leaves through: left, right, bottom, top.
  static engine::Quat GetIconRotation(int planeIndex);
  static engine::Quat GetIconItseltRotation(int planeIndex);

  void PlaceIcon(engine::Camera& camera);

  engine::Handle<engine::UIRect> _pointerIconTransform;
  engine::Handle<engine::UIRect> _iconItself;
  engine::Handle<PlayerMovement> _playerMovement;
  engine::Handle<engine::Camera> _mainCam;
  bool _isDisabled = false;
};

// Switches the pointer icon of each direct child of parent that has one: how a roster turns the
// pointers of all its members on or off.
void SetChildrenIcons(const engine::Transform& parent, bool enabled);

}  // namespace game
