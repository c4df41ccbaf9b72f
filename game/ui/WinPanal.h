#pragma once

#include <memory>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/core/Handle.h"
#include "engine/scene/Component.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIRect.h"

namespace game {

class Pool;
class SoundManager;
class UIManager;

// The level-complete panel, opened by the HUD a while after the level is won. It shows the level
// and the reward, and reveals the next button after a while. The next button pays the level's
// reward after an interstitial; the reward button pays more for a rewarded video watched to the
// end. The payout sends a burst of money icons from the panel to the HUD's counter and, a
// second later, has the HUD count the reward in, save and load the next level. Its object stays
// active while the panel is closed; the backdrop is what shows.
//
// One tap is one payout: a tap that asks for an advert locks both buttons until the answer, and
// only a video that did not come (none there, closed early) releases them. The reward button
// shows whether a video is there to watch.
class WinPanal : public engine::Component {
 public:
  static void Describe(engine::Fields<WinPanal>& f);

  void Construct(SoundManager& soundManager, Pool& pool);

  // Opens the panel.
  void Setup();
  // Pays the level's reward out, once.
  void GiveLevelMoney();
  // Offers the rewarded video (the reward button).
  void ShowReward();

  void CheckFields(engine::FieldCheck& check) override;
  void OnEnabled() override;
  void OnDisabled() override;
  // "open" (the backdrop shows), "locked" (the buttons wait for an advert's answer or the
  // payout has begun), "paid" and "reward" (the money the payout counts in).
  void DumpState(engine::DumpWriter& out) const override;

 private:
  void TriggerGiveMoney();
  void VideoDone(bool rewarded);
  engine::Routine StartCountdown();
  engine::Routine WaitToUpdateCounter(float amount);
  // Asks again once a second while no video is there, so that one that arrives is offered.
  void WatchForVideoAgain();
  engine::Routine WatchForVideo();

  void LockButtons(bool locked);
  // Whether a video is there now; the reward button shows the answer.
  bool OfferVideo();
  void LaunchIcons();

  float _timeToRevealNextButton = 2.0f;
  // The group revealed after that time: the next button.
  engine::Handle<engine::Object> _button;
  int _moneyPerLevel = 100;
  int _moneyForReward = 150;
  engine::Handle<UIManager> _uiManager;
  // Where the money icons start.
  engine::Handle<engine::UIRect> _spawnPos;
  engine::Handle<engine::Button> _rewardButton;
  engine::Handle<engine::Button> _nextButton;
  engine::Handle<engine::Text> _levelText;
  engine::Handle<engine::Object> _uiBackground;
  // The panel's money display, hidden once the money is given.
  engine::Handle<engine::Object> _moneyHolder;
  // The reward on the money display, "+{0}" with the level's money.
  engine::Handle<engine::Text> _moneyText;
  // The reward button's label: _rewardNote with the level's money and the video's, or
  // _noVideoNote while no video is there.
  engine::Handle<engine::Text> _rewardText;
  std::string _rewardNote = "+{0}";
  std::string _noVideoNote = "No video";
  Pool* _pool = nullptr;
  // Money icons launched by the payout.
  int _moneyGRXAmount = 10;
  SoundManager* _soundManager = nullptr;
  std::shared_ptr<engine::AudioClip> _moneySound;

  bool _locked = false;
  bool _paid = false;
  engine::RoutineHandle _watchForVideo;
};

}  // namespace game
