/*
 * Sells weapon upgrade steps, one a press, for money or for a rewarded video. Click follows _offer
 * into Purchase or ShowRewarded, and both paths end in Buy, which updates and saves the player
 * record, raises OnWeaponUpgraded and calls Setup to show the next step. CheckFields has to run
 * before Setup, because it loads the price table and the three unlock levels that choose the
 * picture and the pips. The stored record, not this component, holds the money and the upgrade
 * level.
 */
#include "game/shop/BuyWeaponButton.h"

#include <algorithm>
#include <string>

#include "engine/scene/DumpWriter.h"
#include "engine/scene/Engine.h"
#include "engine/scene/FieldCheck.h"
#include "engine/services/PublisherSystem.h"
#include "game/flow/PlayerResources.h"
#include "game/shop/UpgradeVisual.h"
#include "game/shop/UpgradeVisualsContainer.h"

namespace game {

namespace {

engine::PublisherServices* Publisher(engine::Engine& engine) {
  auto* system = engine.GetSystem<engine::PublisherSystem>();
  return system ? &system->Services() : nullptr;
}

// The names stand in the order of the Offer enumerators, so a change to that enum needs the same
// change here.
const char* OfferName(int offer) {
  constexpr const char* kNames[] = {"purchase", "video", "spent"};
  return kNames[offer];
}

}  // namespace

// The level doubles as the index of the next price: with three prices, levels 0 to 2 still have a
// step to sell and level 3 has none.
bool BuyWeaponButton::EveryStepBought() const {
  const int level = std::max(PlayerResources::GetPlayerData().UpgradeLevel, 0);
  return static_cast<std::size_t>(level) >= _upgradeSO.Cost.size();
}

void BuyWeaponButton::Setup(int upgradeLevel) {
  const int level = std::max(upgradeLevel, 0);
  // Goes back to the price view first, since an earlier call may have left the video view up;
  // ActivateRewardButton swaps the two again when the money falls short.
  if (engine::Object* price = _priceGO.Get()) price->SetActive(true);
  if (engine::Object* rewarded = _rewardedGo.Get()) rewarded->SetActive(false);
  // Besides hiding the finished shop, this test keeps the index into Cost below in range.
  if (static_cast<std::size_t>(level) >= _upgradeSO.Cost.size()) {
    GetObject().SetActive(false);
    return;
  }
  _costAmount = _upgradeSO.Cost[static_cast<std::size_t>(level)];
  if (engine::Text* cost = _costText.Get()) cost->SetFormat("{0}", _costAmount);
  // A step had for a video spends the offer for the rest of the level.
  if (_offer != Offer::Spent) _offer = Offer::Purchase;
  // At a price of 50, holding 50 keeps the purchase and holding 49 turns it into the video offer.
  // A spent offer fails the first test, so no second video is offered.
  if (_offer == Offer::Purchase && PlayerResources::GetCurrentMoneyAmount() < _costAmount) ActivateRewardButton();
  ShowNextWeapon(level);
}

void BuyWeaponButton::Purchase(int cost) {
  // The record is read afresh, so a change of money since the offer was drawn is noticed here, and
  // the refusal redraws the offer from the current state.
  PlayerData data = PlayerResources::GetPlayerData();
  const int level = std::max(data.UpgradeLevel, 0);
  if (static_cast<std::size_t>(level) >= _upgradeSO.Cost.size() || cost < 0 || cost > data.MoneyAmount) {
    Setup(level);
    return;
  }
  Buy(cost, false);
}

void BuyWeaponButton::CheckFields(engine::FieldCheck& check) {
  const engine::Assets& assets = GetEngine().GetAssets();
  _weaponUnlockInfo = WeaponUnlockInfo::Load(assets, check, "_weaponUnlockInfo");
  _upgradeSO = UpgradeSO::Load(assets, _weaponUnlockInfo, check, "_upgradeSO");
  const std::pair<const char*, bool> references[] = {
      {"_knifeImage", !_knifeImage},   {"_pistolImage", !_pistolImage},
      {"_rifleImage", !_rifleImage},   {"_costText", !_costText},
      {"_priceGO", !_priceGO},         {"_rewardedGo", !_rewardedGo},
      {"_canvasGroup", !_canvasGroup}, {"_purchaseButton", !_purchaseButton}};
  for (const auto& [field, missing] : references)
    if (missing) check.Fail(field, "names nothing: the button shows it");

  // An unlock level is also the end of the range of steps that leads to its weapon; ShowNextWeapon
  // uses the three as such borders.
  for (const WeaponInfo& row : _weaponUnlockInfo.WeaponInfo) {
    if (row.WeaponType == WeaponType::Knife) _knifePurchaseMaxLevel = row.UpgradeToUnlock;
    if (row.WeaponType == WeaponType::Pistol) _pistolPurchaseMaxLevel = row.UpgradeToUnlock;
    if (row.WeaponType == WeaponType::Rifle) _riflePurchaseMaxLevel = row.UpgradeToUnlock;
  }
  const UpgradeVisualsContainer* row = GetComponentInChildren<UpgradeVisualsContainer>(true);
  if (!row) {
    check.Fail("_upgradeVisualsContainer", "no UpgradeVisualsContainer on the button or among its children");
    return;
  }
  int pips = 0;
  for (const engine::Transform* child : row->GetTransform().Children())
    pips += child->GetObject().GetComponent<UpgradeVisual>() ? 1 : 0;
  // The row shows one weapon's steps at a time, so the widest range decides: unlock levels 2, 5
  // and 9 give ranges of 2, 3 and 4 steps, and four pips are enough.
  const int needed = std::max({_knifePurchaseMaxLevel, _pistolPurchaseMaxLevel - _knifePurchaseMaxLevel,
                               _riflePurchaseMaxLevel - _pistolPurchaseMaxLevel});
  if (pips < needed)
    check.Fail("_upgradeVisualsContainer", "the row has " + std::to_string(pips) + " pips, but " +
                                               std::to_string(needed) + " steps lead to one weapon in \"Weapons\"");
}

void BuyWeaponButton::OnCreated() {
  _upgradeVisualsContainer = engine::HandleTo(GetComponentInChildren<UpgradeVisualsContainer>(true));
}

void BuyWeaponButton::OnEnabled() {
  if (engine::Button* button = _purchaseButton.Get()) button->OnClick().AddListener(this, &BuyWeaponButton::Click);
}

// Undoes OnEnabled, so that switching off and on again does not leave Click registered twice. It
// clears the button's whole listener list, which fits only while Click is the sole listener.
void BuyWeaponButton::OnDisabled() {
  if (engine::Button* button = _purchaseButton.Get()) button->OnClick().RemoveAllListeners();
}

void BuyWeaponButton::OnStart() { Setup(PlayerResources::GetPlayerData().UpgradeLevel); }

void BuyWeaponButton::DumpState(engine::DumpWriter& out) const {
  out.String("offer", OfferName(static_cast<int>(_offer)));
  out.Int("price", _costAmount);
  out.Bool("waitingForAdvert", _waitingForAdvert);
}

void BuyWeaponButton::Click() {
  if (_waitingForAdvert) return;
  // A spent offer matches neither branch, so a press then buys nothing.
  if (_offer == Offer::Purchase) Purchase(_costAmount);
  else if (_offer == Offer::Video) ShowRewarded();
}

void BuyWeaponButton::ActivateRewardButton() {
  _offer = Offer::Video;
  if (engine::Object* price = _priceGO.Get()) price->SetActive(false);
  if (engine::Object* rewarded = _rewardedGo.Get()) rewarded->SetActive(true);
}

void BuyWeaponButton::ShowRewarded() {
  engine::PublisherServices* publisher = Publisher(GetEngine());
  if (!publisher || !publisher->IsRewardedVideoAvailable()) return;
  // The lock is set before the video is asked for: an answer arriving within the call itself would
  // otherwise be followed by the lock, and nothing would lift it.
  _waitingForAdvert = true;
  if (engine::Button* button = _purchaseButton.Get()) button->SetInteractable(false);
  // The answer may come in a later frame, after the button has gone with its scene.
  publisher->ShowRewardedVideo([self = engine::HandleTo(this)](bool rewarded) {
    if (BuyWeaponButton* button = self.Get()) button->RewardedDone(rewarded);
  });
}

void BuyWeaponButton::RewardedDone(bool rewarded) {
  _waitingForAdvert = false;
  if (!rewarded) {
    // The offer is still the video one, so the next press can ask for another.
    if (engine::Button* button = _purchaseButton.Get()) button->SetInteractable(true);
    return;
  }
  // Has to come before Buy, whose call to Setup turns any other offer back into a purchase and
  // could then offer a second video. The cost of 0 leaves the money untouched.
  _offer = Offer::Spent;
  Buy(0, true);
  DisableButton();
}

void BuyWeaponButton::DisableButton() {
  if (engine::Object* price = _priceGO.Get()) price->SetActive(true);
  if (engine::Object* rewarded = _rewardedGo.Get()) rewarded->SetActive(false);
  if (engine::CanvasGroup* group = _canvasGroup.Get()) group->SetAlpha(0.4f);
  if (engine::Button* button = _purchaseButton.Get()) button->SetInteractable(false);
}

// The ranges are half open, so at most one picture is chosen. With unlock levels 2, 5 and 9, level
// 3 shows the pistol and passes 3 and 1 to SetupVisuals: three steps in the range, one already
// bought. Level 2 belongs to the pistol too, with 3 and 0.
void BuyWeaponButton::ShowNextWeapon(int level) {
  UpgradeVisualsContainer* pips = _upgradeVisualsContainer.Get();
  auto show = [&](const engine::Handle<engine::UIImage>& picture, int from, int to) {
    ShowOnlyPicture(picture.Get());
    if (pips) pips->SetupVisuals(to - from, level - from);
  };
  if (level < _knifePurchaseMaxLevel) show(_knifeImage, 0, _knifePurchaseMaxLevel);
  if (_knifePurchaseMaxLevel <= level && level < _pistolPurchaseMaxLevel)
    show(_pistolImage, _knifePurchaseMaxLevel, _pistolPurchaseMaxLevel);
  if (_pistolPurchaseMaxLevel <= level && level < _riflePurchaseMaxLevel)
    show(_rifleImage, _pistolPurchaseMaxLevel, _riflePurchaseMaxLevel);
}

// A null picture equals none of the three, so all that exist are switched off.
void BuyWeaponButton::ShowOnlyPicture(const engine::UIImage* picture) {
  for (const auto* handle : {&_knifeImage, &_pistolImage, &_rifleImage})
    if (engine::UIImage* image = handle->Get()) image->GetObject().SetActive(image == picture);
}

void BuyWeaponButton::Buy(int cost, bool video) {
  PlayerData data = PlayerResources::GetPlayerData();
  // Kept for the trace before Setup replaces _costAmount with the next step's price. A video step
  // takes no money but is traced at the price it stood in for.
  const int price = video ? _costAmount : cost;
  data.MoneyAmount -= cost;
  // Clamped as in Setup, so a stored level of -3 becomes 1, the end of the step that was on show.
  data.UpgradeLevel = std::max(data.UpgradeLevel, 0) + 1;
  PlayerResources::SetupData(data);
  PlayerResources::SaveData(GetEngine());
  engine::Trace& trace = GetEngine().GetTrace();
  if (trace.On())
    trace.Write("upgrade", {{"level", data.UpgradeLevel}, {"paid", video ? "video" : "money"}, {"price", price}});
  // Listeners run between the save and the redraw: they find the new level in the record while
  // this button still holds the old price.
  OnWeaponUpgraded.Raise();
  Setup(data.UpgradeLevel);
}

}  // namespace game
