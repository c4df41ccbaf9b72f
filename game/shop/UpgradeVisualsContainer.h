#pragma once

#include <vector>

#include "engine/core/Handle.h"
#include "engine/scene/Component.h"

namespace game {

class UpgradeVisual;

// The upgrade button's row of pips: one UpgradeVisual on every direct child of its object, in
// child order.
class UpgradeVisualsContainer : public engine::Component {
 public:
  // Shows the first amountToOpen pips, the first upgradeLevel of them marked as bought, and
  // hides the rest.
  void SetupVisuals(int amountToOpen, int upgradeLevel);
  // How many pips the row holds.
  int Count() const { return static_cast<int>(_allVisuals.size()); }

  void CheckFields(engine::FieldCheck& check) override;
  void OnCreated() override;

 private:
  std::vector<engine::Handle<UpgradeVisual>> _allVisuals;
};

}  // namespace game
