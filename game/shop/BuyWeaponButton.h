#pragma once

#include "engine/core/Event.h"
#include "engine/core/Handle.h"
#include "engine/scene/Component.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIImage.h"
#include "game/shop/UpgradeSO.h"
#include "game/weapons/WeaponUnlockInfo.h"

namespace game {

class UpgradeVisualsContainer;

// The weapon upgrade shop of the HUD, shown before play from a level on: one press buys one
// step of "Cost" and saves it. It shows the next weapon to unlock, the price of the next step
// and a pip for every step towards that weapon. When the money does not cover the price it
// offers the step for a rewarded video instead, once a level: the step had for a video leaves
// the button dimmed and unpressable. Once every step is bought it hides, for good.
class BuyWeaponButton : public engine::Component {
 public:
  static void Describe(engine::Fields<BuyWeaponButton>& f) {
    f.Field("_knifeImage", &BuyWeaponButton::_knifeImage)
        .Field("_pistolImage", &BuyWeaponButton::_pistolImage)
        .Field("_rifleImage", &BuyWeaponButton::_rifleImage)
        .Field("_costText", &BuyWeaponButton::_costText)
        .Field("_priceGO", &BuyWeaponButton::_priceGO)
        .Field("_rewardedGo", &BuyWeaponButton::_rewardedGo)
        .Field("_canvasGroup", &BuyWeaponButton::_canvasGroup)
        .Field("_purchaseButton", &BuyWeaponButton::_purchaseButton);
  }

  // Raised after every step bought, once the step is saved.
  engine::Event<> OnWeaponUpgraded;

  // Whether the stored upgrade level has reached the end of "Cost", so that nothing is left to
  // sell. It answers from the stored progress, so whoever shows the button can ask it at any
  // time once the level has loaded, before or after the button's own start.
  bool EveryStepBought() const;
  // Shows the offer for the step from upgradeLevel; a level below 0, from a damaged save,
  // counts as 0.
  void Setup(int upgradeLevel);
  // Buys the next step for cost: takes it from the money, raises the upgrade level, saves,
  // raises OnWeaponUpgraded and shows the next offer. Nothing is bought, and the offer is shown
  // again as it now stands, when every step is bought or cost is below 0 or more than the money
  // held.
  void Purchase(int cost);

  // Reads "Weapons" and "Cost" as the level loads, so that a fault in either refuses the
  // level, and asks for a pip for every step towards each weapon.
  void CheckFields(engine::FieldCheck& check) override;
  void OnCreated() override;
  void OnEnabled() override;
  void OnDisabled() override;
  void OnStart() override;
  // "offer" (purchase, video, spent), "price" (of the next step) and "waitingForAdvert".
  void DumpState(engine::DumpWriter& out) const override;

 private:
  enum class Offer { Purchase, Video, Spent };

  // The purchase button's one listener: what a press does follows the offer shown.
  void Click();
  void ActivateRewardButton();
  void ShowRewarded();
  void RewardedDone(bool rewarded);
  void DisableButton();
  // The picture of the next weapon and its pips, for the step from level.
  void ShowNextWeapon(int level);
  void ShowOnlyPicture(const engine::UIImage* picture);
  void Buy(int cost, bool video);

  engine::Handle<engine::UIImage> _knifeImage;
  engine::Handle<engine::UIImage> _pistolImage;
  engine::Handle<engine::UIImage> _rifleImage;
  engine::Handle<engine::Text> _costText;
  engine::Handle<engine::Object> _priceGO;
  engine::Handle<engine::Object> _rewardedGo;
  engine::Handle<UpgradeVisualsContainer> _upgradeVisualsContainer;
  engine::Handle<engine::CanvasGroup> _canvasGroup;
  engine::Handle<engine::Button> _purchaseButton;
  int _costAmount = 0;
  UpgradeSO _upgradeSO;
  WeaponUnlockInfo _weaponUnlockInfo;
  int _knifePurchaseMaxLevel = 0;
  int _pistolPurchaseMaxLevel = 0;
  int _riflePurchaseMaxLevel = 0;
  Offer _offer = Offer::Purchase;
  // A video asked for and not yet answered: the button is locked, so that one video buys one
  // step however often it is tapped meanwhile.
  bool _waitingForAdvert = false;
};

}  // namespace game
