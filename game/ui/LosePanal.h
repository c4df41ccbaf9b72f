#pragma once

#include <string>

#include "engine/core/Handle.h"
#include "engine/scene/Component.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIImage.h"

namespace game {

class LevelController;

// The game-over panel. A heart drains while the note counts down to a rewarded video that
// revives the hero in place; the revive button offers the video at once, and the decline button
// (in the group revealed after a while) restarts the level after an interstitial. Its object
// stays active while the panel is closed; the backdrop is what shows, and it catches every touch
// meant for the HUD beneath.
//
// The panel is never a dead end: when no video comes (none there, or one closed early), the
// decline button shows at once and the note says why. A tap that asks for an advert locks both
// buttons until the answer, so one video revives once and one decline restarts once.
class LosePanal : public engine::Component {
 public:
  static void Describe(engine::Fields<LosePanal>& f) {
    f.Field("_timeToRevealNextButton", &LosePanal::_timeToRevealNextButton)
        .Field("_button", &LosePanal::_button)
        .Field("_reviveButton", &LosePanal::_reviveButton)
        .Field("_noThxButton", &LosePanal::_noThxButton)
        .Field("_levelText", &LosePanal::_levelText)
        .Field("_filledHeartImage", &LosePanal::_filledHeartImage)
        .Field("_uiBackground", &LosePanal::_uiBackground)
        .Field("_heartCooldownTime", &LosePanal::_heartCooldownTime)
        .Field("_noteText", &LosePanal::_noteText)
        .Field("_countdownNote", &LosePanal::_countdownNote)
        .Field("_noVideoNote", &LosePanal::_noVideoNote)
        .Field("_closedEarlyNote", &LosePanal::_closedEarlyNote);
  }

  void Construct(LevelController& levelController) { _levelController = &levelController; }

  // Opens the panel: the backdrop, the level, and the countdown to the video with the reveal of
  // the decline button; with no video to count to, the decline button at once.
  void Setup();
  // Offers the rewarded video now (the revive button).
  void ShowReward();

  void CheckFields(engine::FieldCheck& check) override;
  void OnEnabled() override;
  void OnDisabled() override;
  // "open" (the backdrop shows) and "waitingForAdvert" (the buttons are locked for an answer).
  void DumpState(engine::DumpWriter& out) const override;

 private:
  engine::Routine StartCountdown();
  engine::Routine StartHeartCooldown();
  // automatic: the heart ran empty, no tap.
  void OfferReward(bool automatic);
  void VideoDone(bool rewarded);
  void Revive();
  void TriggerRestart();

  void LockButtons(bool locked);
  void ShowNote(int seconds);
  // Shows the decline button with the note; why is traced ("time", "no_video", "closed").
  void RevealButton(const char* why);
  void NoVideo();
  void ShowWayOut(const std::string& note, const char* why);

  float _timeToRevealNextButton = 2.0f;
  engine::Handle<engine::Object> _button;
  engine::Handle<engine::Button> _reviveButton;
  engine::Handle<engine::Button> _noThxButton;
  engine::Handle<engine::Text> _levelText;
  // Fill 1 full, 0 empty.
  engine::Handle<engine::UIImage> _filledHeartImage;
  engine::Handle<engine::Object> _uiBackground;
  // Seconds for the heart to drain from full to empty; the note counts 5 to 0 over them.
  float _heartCooldownTime = 5.0f;
  engine::Handle<engine::Text> _noteText;
  // {0}: the seconds left, 5 to 0.
  std::string _countdownNote = "Revive by watching this video.\nThe video will start in {0} seconds.";
  std::string _noVideoNote = "No video to watch right now.";
  std::string _closedEarlyNote = "Watch the video to the end to revive.";
  LevelController* _levelController = nullptr;
  // The number the note shows, -1 before the first.
  int _shownSeconds = -1;
  bool _waitingForAdvert = false;
};

}  // namespace game
