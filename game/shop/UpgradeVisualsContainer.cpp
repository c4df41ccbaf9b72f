/*
 * Gathers the pips once, in OnCreated, and then shows, hides and tints them by index on each
 * SetupVisuals call. A call made before OnCreated finds an empty row and changes nothing.
 */
#include "game/shop/UpgradeVisualsContainer.h"

#include "engine/scene/FieldCheck.h"
#include "game/shop/UpgradeVisual.h"

namespace game {

void UpgradeVisualsContainer::SetupVisuals(int amountToOpen, int upgradeLevel) {
  for (int i = 0; i < Count(); ++i) {
    UpgradeVisual* pip = _allVisuals[static_cast<std::size_t>(i)].Get();
    if (!pip) continue;
    // With amountToOpen 3 and upgradeLevel 1, pip 0 turns white, pips 1 and 2 take the closed
    // colour, and the rest are hidden with their tint left alone.
    pip->GetObject().SetActive(i < amountToOpen);
    if (i >= amountToOpen) continue;
    if (i < upgradeLevel) pip->SetAsUpgraded();
    else pip->SetAsNotUpgraded();
  }
}

void UpgradeVisualsContainer::CheckFields(engine::FieldCheck& check) {
  for (const engine::Transform* child : GetTransform().Children())
    if (!child->GetObject().GetComponent<UpgradeVisual>())
      check.Fail("_allVisuals", "the child \"" + child->GetObject().Name() +
                                    "\" has no UpgradeVisual: every child of the row is a pip");
}

void UpgradeVisualsContainer::OnCreated() {
  for (const engine::Transform* child : GetTransform().Children())
    _allVisuals.push_back(engine::HandleTo(child->GetObject().GetComponent<UpgradeVisual>()));
}

}  // namespace game
