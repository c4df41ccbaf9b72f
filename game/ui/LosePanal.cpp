/*
 * Runs the game-over panel as two parallel routines, one revealing the button group and one
 * draining the heart, both started by Setup when a video is available. An empty heart and a tap on
 * revive meet in OfferReward, which stops both routines and locks the buttons; VideoDone then
 * either revives the hero or unlocks them and shows the way out. Finding no video, in Setup or in
 * OfferReward, leads to NoVideo. The advert callbacks hold a handle, not a raw pointer, and do
 * nothing once the panel is gone.
 */
#include "game/ui/LosePanal.h"

#include <cmath>

#include "engine/core/Math.h"
#include "engine/scene/DumpWriter.h"
#include "engine/scene/Engine.h"
#include "engine/services/PublisherServices.h"
#include "game/flow/GameManager.h"
#include "game/flow/LevelController.h"
#include "game/flow/PlayerResources.h"
#include "game/ui/PanelTrace.h"

namespace game {

void LosePanal::CheckFields(engine::FieldCheck& check) {
  if (!_button) check.Fail("_button", "names no object for the group revealed after a while");
  if (!_reviveButton) check.Fail("_reviveButton", "names no Button");
  if (!_noThxButton) check.Fail("_noThxButton", "names no Button");
  if (!_levelText) check.Fail("_levelText", "names no Text");
  if (!_filledHeartImage) check.Fail("_filledHeartImage", "names no Image");
  if (!_uiBackground) check.Fail("_uiBackground", "names no object for the panel's backdrop");
  if (!_noteText) check.Fail("_noteText", "names no Text");
  // Written as a negated comparison so that NaN, which fails every ordering test, is reported too.
  if (!(_timeToRevealNextButton >= 0.0f))
    check.Fail("_timeToRevealNextButton", "must be 0 or more seconds");
  // The drain rate is its inverse: 0 would empty the heart in no time and count nothing.
  if (!(_heartCooldownTime > 0.0f) || !std::isfinite(_heartCooldownTime))
    check.Fail("_heartCooldownTime", "must be more than 0 seconds");
}

void LosePanal::OnEnabled() {
  if (engine::Button* revive = _reviveButton.Get()) revive->OnClick().AddListener(this, &LosePanal::ShowReward);
  if (engine::Button* decline = _noThxButton.Get()) decline->OnClick().AddListener(this, &LosePanal::TriggerRestart);
}

void LosePanal::OnDisabled() {
  if (engine::Button* revive = _reviveButton.Get()) revive->OnClick().RemoveAllListeners();
  if (engine::Button* decline = _noThxButton.Get()) decline->OnClick().RemoveAllListeners();
}

void LosePanal::Setup() {
  // A second Setup must not run beside the routines of the first, or two countdowns would drive
  // one heart.
  StopAllRoutines();
  if (engine::Object* background = _uiBackground.Get()) background->SetActive(true);
  if (engine::Text* level = _levelText.Get()) level->SetFormat("Level {0}", PlayerResources::GetPlayerData().Level);
  LockButtons(false);
  _waitingForAdvert = false;
  TracePanel(GetEngine(), "LosePanal", true);

  // A video that is not there now is not counted down to.
  engine::PublisherServices* publisher = PanelPublisher(GetEngine());
  if (!publisher || !publisher->IsRewardedVideoAvailable()) {
    NoVideo();
    return;
  }
  StartRoutine(StartCountdown());
  StartRoutine(StartHeartCooldown());
}

// If the heart empties first, OfferReward stops this routine before it reveals anything; the group
// then appears through ShowWayOut if the video is missing or closed early.
engine::Routine LosePanal::StartCountdown() {
  co_await engine::Seconds(_timeToRevealNextButton);
  RevealButton("time");
}

engine::Routine LosePanal::StartHeartCooldown() {
  float fraction = 1.0f;
  // With a 10 second cool-down the rate is 0.1 a second, so after 4 seconds the fraction is 0.6
  // and the note reads 5 * 0.6 = 3.
  const float rate = 1.0f / _heartCooldownTime;
  _shownSeconds = -1;
  for (;;) {
    // The note counts 5 to 0 whatever the cool-down's length.
    ShowNote(engine::RoundToInt(5.0f * fraction));
    if (engine::UIImage* heart = _filledHeartImage.Get()) heart->SetFillAmount(fraction);
    co_await engine::NextFrame{};
    fraction -= GetEngine().GetTime().DeltaTime() * rate;
    // The negated test also ends the loop on NaN, and it leaves before a zero or negative fraction
    // reaches the heart or the note.
    if (!(fraction > 0.0f)) break;
  }
  OfferReward(true);
}

void LosePanal::ShowReward() { OfferReward(false); }

void LosePanal::OfferReward(bool automatic) {
  engine::Trace& trace = GetEngine().GetTrace();
  if (trace.On()) trace.Write("lose", {{"what", "offer"}, {"auto", automatic}});
  // Comes before the availability check, so on either path no countdown or late reveal runs on
  // behind the outcome.
  StopAllRoutines();

  engine::PublisherServices* publisher = PanelPublisher(GetEngine());
  // Asked again because availability can change between Setup and this call.
  if (!publisher || !publisher->IsRewardedVideoAvailable()) {
    NoVideo();
    return;
  }
  LockButtons(true);
  _waitingForAdvert = true;
  // The video may end in a later frame, after this panel has gone with its scene.
  publisher->ShowRewardedVideo([self = engine::HandleTo(this)](bool rewarded) {
    if (LosePanal* panel = self.Get()) panel->VideoDone(rewarded);
  });
}

void LosePanal::VideoDone(bool rewarded) {
  _waitingForAdvert = false;
  if (rewarded) {
    Revive();
    return;
  }
  // The routines stay stopped, so no second video starts by itself; the player can tap revive
  // again or decline.
  LockButtons(false);
  ShowWayOut(_closedEarlyNote, "closed");
}

// The buttons stay locked from OfferReward onwards, until the next Setup unlocks them.
void LosePanal::Revive() {
  GameManager::ChangeGameState(GameState::Revive);
  if (engine::Object* background = _uiBackground.Get()) background->SetActive(false);
  TracePanel(GetEngine(), "LosePanal", false);
}

void LosePanal::TriggerRestart() {
  // The panel is done: no countdown may offer a video while the interstitial shows.
  StopAllRoutines();
  LockButtons(true);
  _waitingForAdvert = true;
  auto restart = [self = engine::HandleTo(this)] {
    if (LosePanal* panel = self.Get(); panel && panel->_levelController) panel->_levelController->Restart();
  };
  engine::PublisherServices* publisher = PanelPublisher(GetEngine());
  if (!publisher) {
    restart();
    return;
  }
  publisher->ShowInterstitial(restart, -1.0f, false);
}

void LosePanal::LockButtons(bool locked) {
  if (engine::Button* revive = _reviveButton.Get()) revive->SetInteractable(!locked);
  if (engine::Button* decline = _noThxButton.Get()) decline->SetInteractable(!locked);
}

void LosePanal::ShowNote(int seconds) {
  // The drain loop calls this every frame, so an unchanged number returns early and the text and
  // trace are written once per number.
  if (seconds == _shownSeconds) return;
  _shownSeconds = seconds;
  if (engine::Text* note = _noteText.Get()) note->SetFormat(_countdownNote, seconds);
  engine::Trace& trace = GetEngine().GetTrace();
  if (trace.On()) trace.Write("lose", {{"what", "note"}, {"n", seconds}});
}

void LosePanal::RevealButton(const char* why) {
  if (engine::Object* group = _button.Get()) group->SetActive(true);
  engine::Trace& trace = GetEngine().GetTrace();
  if (trace.On()) trace.Write("lose", {{"what", "reveal"}, {"why", why}});
}

void LosePanal::NoVideo() {
  // An empty heart: there is no revive to wait for.
  if (engine::UIImage* heart = _filledHeartImage.Get()) heart->SetFillAmount(0.0f);
  ShowWayOut(_noVideoNote, "no_video");
}

void LosePanal::ShowWayOut(const std::string& note, const char* why) {
  if (engine::Text* text = _noteText.Get()) text->SetText(note);
  // The note no longer shows a number, so a later ShowNote must not skip its first one as
  // unchanged.
  _shownSeconds = -1;
  RevealButton(why);
}

void LosePanal::DumpState(engine::DumpWriter& out) const {
  const engine::Object* background = _uiBackground.Get();
  out.Bool("open", background && background->ActiveSelf()).Bool("waitingForAdvert", _waitingForAdvert);
}

}  // namespace game
