/*
 * Runs the win panel from opening to payout. Setup shows the backdrop, frees the buttons, looks
 * for a rewarded video and starts the countdown. Both buttons end in GiveLevelMoney, the next
 * button by way of an interstitial, the reward button by way of a video that first raises
 * _moneyPerLevel. _locked turns taps away while an advert is pending, _paid lets the payout
 * through once, and _moneyPerLevel carries the sum until a delayed routine hands it to the
 * UIManager.
 */
#include "game/ui/WinPanal.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/DumpWriter.h"
#include "engine/scene/Engine.h"
#include "engine/services/PublisherServices.h"
#include "game/flow/MoneySum.h"
#include "game/flow/PlayerResources.h"
#include "game/services/Pool.h"
#include "game/services/SoundManager.h"
#include "game/ui/FlyingMoneyIcon.h"
#include "game/ui/Helper.h"
#include "game/ui/PanelTrace.h"
#include "game/ui/UIManager.h"

namespace game {

namespace {

// How far the icons scatter from their spawn point before they fly to the counter, as a share
// of the screen's height: across either way, and downwards.
constexpr float kScatter = 0.2f;

}  // namespace

void WinPanal::Describe(engine::Fields<WinPanal>& f) {
  f.Field("_timeToRevealNextButton", &WinPanal::_timeToRevealNextButton)
      .Field("_button", &WinPanal::_button)
      .Field("_moneyPerLevel", &WinPanal::_moneyPerLevel)
      .Field("_moneyForReward", &WinPanal::_moneyForReward)
      .Field("_uiManager", &WinPanal::_uiManager)
      .Field("_spawnPos", &WinPanal::_spawnPos)
      .Field("_rewardButton", &WinPanal::_rewardButton)
      .Field("_nextButton", &WinPanal::_nextButton)
      .Field("_levelText", &WinPanal::_levelText)
      .Field("_uiBackground", &WinPanal::_uiBackground)
      .Field("_moneyHolder", &WinPanal::_moneyHolder)
      .Field("_moneyText", &WinPanal::_moneyText)
      .Field("_rewardText", &WinPanal::_rewardText)
      .Field("_rewardNote", &WinPanal::_rewardNote)
      .Field("_noVideoNote", &WinPanal::_noVideoNote)
      .Field("_moneyGRXAmount", &WinPanal::_moneyGRXAmount)
      .Field("_moneySound", &WinPanal::_moneySound);
}

// The panel owns neither object and keeps plain pointers, so both must outlive its use of them.
// While one is null, its sound or its icons are skipped.
void WinPanal::Construct(SoundManager& soundManager, Pool& pool) {
  _soundManager = &soundManager;
  _pool = &pool;
}

void WinPanal::CheckFields(engine::FieldCheck& check) {
  // The negated comparison also catches NaN, for which every ordering test is false; isfinite then
  // turns away infinity.
  if (!(_timeToRevealNextButton >= 0.0f) || !std::isfinite(_timeToRevealNextButton))
    check.Fail("_timeToRevealNextButton", "must be 0 or more seconds");
  if (!_button) check.Fail("_button", "names no object for the group revealed after a while");
  if (_moneyPerLevel < 0) check.Fail("_moneyPerLevel", "must be 0 or more");
  if (_moneyForReward < 0) check.Fail("_moneyForReward", "must be 0 or more");
  if (!_uiManager) check.Fail("_uiManager", "names no UIManager to count the reward in");
  if (!_spawnPos) check.Fail("_spawnPos", "names no UI rectangle for the money icons to start from");
  if (!_rewardButton) check.Fail("_rewardButton", "names no Button");
  if (!_nextButton) check.Fail("_nextButton", "names no Button");
  if (!_levelText) check.Fail("_levelText", "names no Text");
  if (!_uiBackground) check.Fail("_uiBackground", "names no object for the panel's backdrop");
  if (!_moneyHolder) check.Fail("_moneyHolder", "names no object for the panel's money");
  if (!_moneyText) check.Fail("_moneyText", "names no Text");
  if (!_rewardText) check.Fail("_rewardText", "names no Text");
  if (!_moneySound) check.Fail("_moneySound", "names no sound clip");
}

void WinPanal::OnEnabled() {
  if (engine::Button* reward = _rewardButton.Get()) reward->OnClick().AddListener(this, &WinPanal::ShowReward);
  if (engine::Button* next = _nextButton.Get()) next->OnClick().AddListener(this, &WinPanal::TriggerGiveMoney);
}

// Undoes OnEnabled, so that disabling and enabling the panel does not register the handlers twice.
void WinPanal::OnDisabled() {
  if (engine::Button* reward = _rewardButton.Get()) reward->OnClick().RemoveAllListeners();
  if (engine::Button* next = _nextButton.Get()) next->OnClick().RemoveAllListeners();
}

void WinPanal::Setup() {
  // Ends a countdown or video watch left from an earlier opening. It would also cancel a payout
  // waiting in WaitToUpdateCounter, so open the panel before paying, not during it.
  StopAllRoutines();
  if (engine::Object* background = _uiBackground.Get()) background->SetActive(true);
  if (engine::Text* level = _levelText.Get()) level->SetFormat("Level {0}", PlayerResources::GetPlayerData().Level);
  if (engine::Text* money = _moneyText.Get()) money->SetFormat("+{0}", _moneyPerLevel);
  TracePanel(GetEngine(), "WinPanal", true);
  // Must come before OfferVideo, which reads _locked and would otherwise leave the reward button
  // off even with a video there.
  LockButtons(false);
  if (!OfferVideo()) WatchForVideoAgain();
  StartRoutine(StartCountdown());
}

// Nothing in this class hides the group beforehand, so it has to start inactive for the delay to
// be seen.
engine::Routine WinPanal::StartCountdown() {
  co_await engine::Seconds(_timeToRevealNextButton);
  if (engine::Object* group = _button.Get()) group->SetActive(true);
}

void WinPanal::WatchForVideoAgain() {
  // Keeps a single watch running; without this, each tap that finds no video would add another
  // loop.
  StopRoutine(_watchForVideo);
  _watchForVideo = StartRoutine(WatchForVideo());
}

engine::Routine WinPanal::WatchForVideo() {
  // Waits before asking, because the callers have just had a no from OfferVideo. A lock ends the
  // watch too, and VideoDone starts a new one if it is still needed.
  do {
    co_await Helper::GetWait(1.0f);
  } while (!_locked && !OfferVideo());
}

// Refreshes the button and its label on each call. The result tells only whether a video is there,
// even while the lock keeps the button off.
bool WinPanal::OfferVideo() {
  engine::PublisherServices* publisher = PanelPublisher(GetEngine());
  const bool there = publisher && publisher->IsRewardedVideoAvailable();
  if (engine::Button* reward = _rewardButton.Get()) reward->SetInteractable(there && !_locked);
  if (engine::Text* label = _rewardText.Get()) {
    if (there) {
      // Uses the same MoneySum as VideoDone, so the sum promised here is the sum paid.
      label->SetFormat(_rewardNote, MoneySum(_moneyPerLevel, _moneyForReward));
    } else {
      label->SetText(_noVideoNote);
    }
  }
  return there;
}

void WinPanal::TriggerGiveMoney() {
  if (_locked) return;
  // Locks before the advert is requested, so a second tap returns at the check above. The payout
  // itself does not test _locked and still goes through.
  LockButtons(true);
  auto pay = [self = engine::HandleTo(this)] {
    if (WinPanal* panel = self.Get()) panel->GiveLevelMoney();
  };
  engine::PublisherServices* publisher = PanelPublisher(GetEngine());
  // With no publisher there is no advert to wait for, and the money is paid at once.
  if (!publisher) {
    pay();
    return;
  }
  publisher->ShowInterstitial(pay, -1.0f, false);
}

void WinPanal::ShowReward() {
  if (_locked) return;
  // A video that is not there is said so on the button, never waited for.
  if (!OfferVideo()) {
    WatchForVideoAgain();
    return;
  }
  // OfferVideo returned true, which needs a publisher; the unchecked dereference below depends on
  // that.
  LockButtons(true);
  // The video may end in a later frame, after this panel has gone with its scene.
  PanelPublisher(GetEngine())->ShowRewardedVideo([self = engine::HandleTo(this)](bool rewarded) {
    if (WinPanal* panel = self.Get()) panel->VideoDone(rewarded);
  });
}

void WinPanal::VideoDone(bool rewarded) {
  if (rewarded) {
    // The raised sum replaces the field before the payout, since the trace, the counter and the
    // state dump all read it from there.
    _moneyPerLevel = MoneySum(_moneyPerLevel, _moneyForReward);
    GiveLevelMoney();
    return;
  }
  // Same order as in Setup: unlock first, then let OfferVideo decide about the reward button.
  LockButtons(false);
  if (!OfferVideo()) WatchForVideoAgain();
}

void WinPanal::GiveLevelMoney() {
  // This method is public and has several callers, so the flag, not the button lock, is what stops
  // a second payout.
  if (_paid) return;
  _paid = true;
  if (engine::Object* holder = _moneyHolder.Get()) holder->SetActive(false);
  if (_soundManager) _soundManager->PlaySound(_moneySound);
  // Already locked when a button led here, but a direct call arrives with the buttons still free.
  LockButtons(true);
  LaunchIcons();
  engine::Trace& trace = GetEngine().GetTrace();
  // A negative icon count launches nothing, so it is traced as 0: -3 gives 0, while 10 stays 10.
  if (trace.On())
    trace.Write("win", {{"what", "pay"}, {"amount", _moneyPerLevel}, {"icons", std::max(_moneyGRXAmount, 0)}});
  StartRoutine(WaitToUpdateCounter(1.0f));
}

void WinPanal::LaunchIcons() {
  UIManager* uiManager = _uiManager.Get();
  const engine::UIRect* spawn = _spawnPos.Get();
  // Without any of these the burst is skipped, yet the money still counts, because
  // WaitToUpdateCounter is started separately.
  if (!_pool || !uiManager || !spawn) return;
  engine::Random& random = GetEngine().GetRandom();
  const engine::Input& input = GetEngine().GetInput();
  const engine::Vec3 from = spawn->GetTransform().Position();
  for (int i = 0; i < _moneyGRXAmount; ++i) {
    FlyingMoneyIcon& icon = _pool->GetIcon();
    engine::Transform& transform = icon.GetTransform();
    if (engine::UIRect* parent = uiManager->GetParentTransform()) transform.SetParent(&parent->GetTransform(), true);
    // Scale and position are set after the parent, so nothing the icon had before the move remains
    // in them.
    transform.SetLocalScale(engine::Vec3{1.0f});
    transform.SetPosition(from);
    // Both offsets use the height, so a wide window does not stretch the burst. At a height of
    // 1000, across runs from -200 to 200 and down from 0 to 200.
    const float across = random.Range(-1.0f, 1.0f) * kScatter * input.WindowSize().y;
    const float down = random.Range(0.0f, 1.0f) * kScatter * input.WindowSize().y;
    icon.LaunchTo(from + engine::Vec3{across, -down, 0.0f});
  }
}

// The parameter is the length of the wait, not money. The sum is read after the wait, so
// _moneyPerLevel must not change in between.
engine::Routine WinPanal::WaitToUpdateCounter(float amount) {
  co_await Helper::GetWait(amount);
  if (UIManager* uiManager = _uiManager.Get()) uiManager->AddMoneyAfterWinning(_moneyPerLevel);
}

// Unlocked, the reward button waits for OfferVideo to say whether it can be used.
void WinPanal::LockButtons(bool locked) {
  _locked = locked;
  if (engine::Button* next = _nextButton.Get()) next->SetInteractable(!locked);
  if (engine::Button* reward = _rewardButton.Get(); reward && locked) reward->SetInteractable(false);
}

// The reward is the level's own money until VideoDone raises it. A missing backdrop counts as
// closed.
void WinPanal::DumpState(engine::DumpWriter& out) const {
  const engine::Object* background = _uiBackground.Get();
  out.Bool("open", background && background->ActiveSelf())
      .Bool("locked", _locked)
      .Bool("paid", _paid)
      .Int("reward", _moneyPerLevel);
}

}  // namespace game
