#pragma once

#include "engine/core/Color.h"
#include "engine/core/Handle.h"
#include "engine/scene/Component.h"
#include "engine/ui/UIImage.h"

namespace game {

// One pip of the upgrade button's row: one step towards the next weapon, white once bought.
class UpgradeVisual : public engine::Component {
 public:
  static void Describe(engine::Fields<UpgradeVisual>& f) {
    f.Field("_iconImage", &UpgradeVisual::_iconImage).Field("_closedColor", &UpgradeVisual::_closedColor);
  }

  void SetAsUpgraded();
  void SetAsNotUpgraded();

  void CheckFields(engine::FieldCheck& check) override;

 private:
  engine::Handle<engine::UIImage> _iconImage;
  engine::Color _closedColor{0.3f, 0.3f, 0.3f, 1.0f};
};

}  // namespace game
